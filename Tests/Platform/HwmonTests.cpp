/*
 * Checks that hwmon folders and their input files are found by pattern and ordered by their
 * number.
 */
#include "Platform/Hwmon/Hwmon.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>

using namespace rumo::sys;
using rumo::testing::FixtureTree;

TEST(Hwmon, EntriesAndInputsSortByNumber) {
    FixtureTree tree;
    for (const char* name : {"hwmon10", "hwmon2", "hwmonX", "hwmon"}) {
        tree.write(std::string("sys/class/hwmon/") + name + "/name", "chip\n");
    }
    tree.write("chip/temp10_input", "1");
    tree.write("chip/temp2_input", "2");
    tree.write("chip/temp2_label", "Core 0\n");
    tree.write("chip/temp2_max", "3");
    auto chips = hwmonChips(tree.root(), "sys/class/hwmon");
    // Names without a number after the prefix are skipped. As text, hwmon10 would sort before
    // hwmon2.
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0].path, "sys/class/hwmon/hwmon2");
    EXPECT_EQ(chips[1].path, "sys/class/hwmon/hwmon10");
    auto inputs = hwmonInputs(tree.root(), "chip", "temp");
    // Only the _input files make entries; temp2_label just supplies the label, without its
    // newline, and temp2_max is ignored.
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].index, 2);
    EXPECT_EQ(inputs[0].label, "Core 0");
    EXPECT_EQ(inputs[1].path, "chip/temp10_input");
}
