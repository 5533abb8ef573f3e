/*
 * Checks that the product name is read from the firmware files, cut at its first zero byte and
 * repaired where it is not valid UTF-8, and that a missing or empty name gives no value.
 */
#include "RumoSensors/Providers/ProductName.h"
#include "RumoSensors/Providers/ProviderContext.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using rumo::testing::ProviderContext;

TEST(ProductName, DecodesTheRegistryNameUpToItsFirstZero) {
    struct Case {
        std::string dmi;
        // A lone 0xFF and a three-byte sequence cut short after two bytes each become one U+FFFD,
        // and the text after them is kept.
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"ThinkPad X1 Carbon Gen 11\n", "ThinkPad X1 Carbon Gen 11"},
        {std::string("Box\0junk", 8), "Box"},
        {"Caf\xC3\xA9 \xFF"
         "X \xE2\x82"
         "A\n",
         "Caf\xC3\xA9 \xEF\xBF\xBD"
         "X \xEF\xBF\xBD"
         "A"},
        {"\xF0\x9F\x92\xBB laptop\n", "\xF0\x9F\x92\xBB laptop"},
    };
    for (const auto& c : cases) {
        ProviderContext context;
        context.tree.write("sys/class/dmi/id/product_name", c.dmi);
        EXPECT_EQ(rumo::ProductName::read(), c.expected) << c.dmi;
    }
}

TEST(ProductName, NothingWithoutAName) {
    {
        ProviderContext context;
        EXPECT_EQ(rumo::ProductName::read(), std::nullopt);
    }
    {
        ProviderContext context;
        // The explicit length is needed: without it the string would be empty and the file would
        // lack its zero byte.
        context.tree.write("proc/device-tree/model", std::string("\0", 1));
        EXPECT_EQ(rumo::ProductName::read(), std::nullopt) << "an empty name";
    }
}
