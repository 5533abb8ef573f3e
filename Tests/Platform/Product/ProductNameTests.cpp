/*
 * Checks where the product name comes from as files appear in a fixture tree: none, device tree,
 * then DMI.
 */
#include "Platform/Product/ProductName.h"
#include "RumoSensors/Providers/FixtureTree.h"

#include <gtest/gtest.h>

using namespace rumo::sys;
using rumo::testing::FixtureTree;

TEST(ProductName, PrefersTheDmiNameOverTheDeviceTreeModel) {
    FixtureTree tree;
    Root root(tree.path());
    EXPECT_EQ(productNameProperty(root), std::nullopt);

    // The length, 31, counts the 30 characters and the zero that the property itself holds.
    tree.write("proc/device-tree/model", std::string("Raspberry Pi 4 Model B Rev 1.4\0", 31));
    EXPECT_EQ(productNameProperty(root), std::string("Raspberry Pi 4 Model B Rev 1.4\0", 31))
        << "the property's bytes, terminating zero included";

    tree.write("sys/class/dmi/id/product_name", "ThinkPad X1 Carbon Gen 11\n");
    EXPECT_EQ(productNameProperty(root), "ThinkPad X1 Carbon Gen 11");
}
