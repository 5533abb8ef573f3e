/*
 * Checks how raw frequency entries turn into MHz values, how a property name yields a table index,
 * and which registry node a CPU sampler takes its tables from. The first two tests feed rows of
 * cases straight to frequencies_from and sram_table_index. The sampler tests write files into a
 * fixture tree, install it, create a sampler and compare its node and tables as one string. The
 * tree has to be installed before the sampler is created, because the sampler reads whatever tree
 * is installed then.
 */
#include "CRumoSys/cpu/CpuSampler.h"
#include "CRumoSys/cpu/FrequencyTables.h"
#include "Support/FixtureTree.h"
#include "Support/FrequencyEntries.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using rumo::crumo::frequencies_from;
using rumo::crumo::sram_table_index;
using rumo::sys::RegistryValue;
using rumo::testing::FixtureTree;
using rumo::testing::frequencyEntries;

namespace {

// The call passes no explicit size, so frequencies_from itself has to stop at the 64 values that
// fit. It returns how many it wrote; 0 gives the empty vector that stands for a rejected table.
std::vector<double> mhz(const RegistryValue& value) {
    double out[64];
    int n = frequencies_from(&value, out);
    return {out, out + n};
}

// "pmgr 1:600-1800 5:600-3228" for the sampler's tables.
std::string tables(const rumo_cpu_sampler& s) {
    std::string out = s.node;
    for (int t = 0; t < s.table_count; ++t) {
        const auto& table = s.tables[t];
        out += " " + std::to_string(table.index) + ":";
        for (int i = 0; i < table.count; ++i) {
            out += (i ? "," : "") + std::to_string(static_cast<int>(table.mhz[i]));
        }
    }
    return out;
}

// Each call installs the tree again and creates a new sampler, so a test can change files between
// calls and see the result of a new search. The string is built before the sampler is destroyed
// because tables() reads the sampler's own arrays.
std::string tablesOf(const FixtureTree& tree) {
    tree.install();
    auto* sampler = rumo_cpu_sampler_create();
    std::string out = tables(*sampler);
    rumo_cpu_sampler_destroy(sampler);
    return out;
}

} // namespace

TEST(FrequenciesFrom, ScalesAndRejectsWholeTables) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<double> expected;
    };
    // The unit follows from the size of the numbers: 600'000'000 and 600'000 both come out as 600
    // MHz. A zero is dropped on its own, but one value out of range empties the result even beside
    // a good 900'000.
    const Case cases[] = {
        {"Hz", frequencyEntries({600'000'000, 3'228'000'000u}), {600, 3228}},
        {"kHz", frequencyEntries({600'000, 3'228'000}), {600, 3228}},
        {"20 bytes hold two whole entries",
         frequencyEntries({600'000, 900'000}, "\x01\x02\x03\x04"),
         {600, 900}},
        {"a zero entry is skipped", frequencyEntries({0, 700'000, 0}), {700}},
        {"50 MHz rejects the whole table", frequencyEntries({50'000, 900'000}), {}},
        {"above 10 GHz rejects it too", frequencyEntries({10'001'000, 900'000}), {}},
        {"10 GHz itself is kept", frequencyEntries({10'000'000}), {10'000}},
        {"shorter than one entry", std::string("\x40\x42\x0f\x00", 4), {}},
        {"only zeros", frequencyEntries({0, 0}), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mhz(RegistryValue::ofBytes(c.bytes)), c.expected) << c.what;
    }
    EXPECT_EQ(mhz(RegistryValue::ofInteger(600'000)), std::vector<double>{}) << "not bytes";

    // The 70 entries run from 1000 to 1069 MHz, all within range, so only the cap can shorten the
    // result.
    std::string many;
    for (int i = 0; i < 70; ++i) {
        many += frequencyEntries({static_cast<std::uint32_t>(1'000'000 + i * 1000)});
    }
    EXPECT_EQ(mhz(RegistryValue::ofBytes(many)).size(), 64u) << "at most 64 values";
}

TEST(SramTableIndex, OnlyTheExactNameWithPlainDigits) {
    struct Case {
        const char* name;
        int expected;
    };
    // Signs and spaces have their own rows because common number parsers such as strtol accept
    // them, while a table name must not. 2147483647 still fits a 32-bit int and the next number up
    // gives -1. Index 0 is valid, so failure needs a negative value.
    const Case cases[] = {
        {"voltage-states5-sram", 5},
        {"voltage-states0-sram", 0},
        {"voltage-states13-sram", 13},
        {"voltage-states2147483647-sram", 2147483647},
        {"voltage-states5-sramx", -1},
        {"voltage-states-1-sram", -1},
        {"voltage-states5", -1},
        {"voltage-states-sram", -1},
        {"voltage-states+5-sram", -1},
        {"voltage-states 5-sram", -1},
        {"voltage-states5 -sram", -1},
        {"voltage-states2147483648-sram", -1},
        {"voltage-states99999999999999999999999-sram", -1},
        {"xvoltage-states5-sram", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sram_table_index(c.name), c.expected) << c.name;
    }
    EXPECT_EQ(sram_table_index(nullptr), -1);
}

TEST(CpuSamplerTables, PowerManagerTablesComeFirst) {
    FixtureTree tree("cpu/pmgr");
    // voltage-states9-sram holds a 50 MHz entry and voltage-states5-sramx is not a table name.
    EXPECT_EQ(tablesOf(tree), "pmgr 1:600,1800 5:600,3228");
}

TEST(CpuSamplerTables, ElseTheOneDeviceTreeNodeThatHasThem) {
    FixtureTree tree;
    // The explicit length of 2 keeps the trailing null byte, which a string built from the plain
    // literal would lose.
    tree.write("rumo/registry/cpus/cpu0/cluster-type", std::string("P\0", 2));
    tree.write("rumo/registry/soc/clocks/voltage-states7-sram", frequencyEntries({1'000'000, 2'000'000}));
    tree.write("rumo/registry/soc/clocks/voltage-states2-sram", frequencyEntries({500'000}));
    tree.write("rumo/registry/soc/clocks/voltage-states3-sram", frequencyEntries({5'000})); // rejected
    tree.write("rumo/registry/soc/other/voltage-states", frequencyEntries({700'000})); // not a table name
    EXPECT_EQ(tablesOf(tree), "clocks 2:500 7:1000,2000") << "sorted by index";

    // One usable table in a second node is enough to make the choice ambiguous. The sampler then
    // has neither a node name nor tables, which tables() renders as an empty string.
    tree.write("rumo/registry/soc/more/voltage-states1-sram", frequencyEntries({800'000}));
    EXPECT_EQ(tablesOf(tree), "") << "two nodes with tables: nothing tells which is meant";

    tree.remove("rumo/registry/soc/more");
    // The node named pmgr normally comes first, but its single entry of 5'000 kHz is 5 MHz and is
    // rejected, so the search has to go on to the clocks node.
    tree.write("rumo/registry/arm-io/pmgr/.class", "AppleARMIODevice\n");
    tree.write("rumo/registry/arm-io/pmgr/voltage-states1-sram", frequencyEntries({5'000}));
    EXPECT_EQ(tablesOf(tree), "clocks 2:500 7:1000,2000") << "a power manager without usable tables";
}
