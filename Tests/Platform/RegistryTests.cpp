/*
 * Tests the registry built from Linux files: CPU nodes with cluster letters, frequency tables for
 * the power manager node, and a directory of fixture nodes that takes their place. These tests
 * write files into a FixtureTree first, then call makeRegistry and look nodes up by path. The
 * helpers letters and property turn a lookup into a string, with text such as "no entry" for a
 * failure. The last test fills a Registry by hand to check paths and walks.
 */
#include "Platform/Host/CpuFrequencies.h"
#include "Platform/Host/CpuLayout.h"
#include "Platform/Registry/LinuxRegistry.h"
#include "Support/FixtureTree.h"
#include "Support/FrequencyEntries.h"

#include <algorithm>
#include <gtest/gtest.h>

using rumo::sys::deviceTreePlane;
using rumo::sys::Registry;
using rumo::sys::RegistryValue;
using rumo::testing::FixtureTree;
using rumo::testing::frequencyEntries;

namespace {

// Gives one character per CPU in node order, the first byte of its cluster-type, or "-" where a
// CPU has none: two P and two E cores give "PPEE".
std::string letters(const Registry& registry) {
    std::string out;
    auto cpus = registry.fromPath("IODeviceTree:/cpus");
    if (!cpus) {
        return "no cpus";
    }
    for (auto cpu : registry.children(*cpus, deviceTreePlane)) {
        const auto* type = registry.property(cpu, "cluster-type");
        out += type ? std::string(type->bytes()->substr(0, 1)) : "-";
    }
    return out;
}

// Returns the raw bytes, so text keeps its terminating zero. A property that is not made of bytes
// reads as "missing", the same as an absent one.
std::string property(const Registry& registry, const char* path, const char* name) {
    auto entry = registry.fromPath(path);
    if (!entry) {
        return "no entry";
    }
    const auto* value = registry.property(*entry, name);
    return value && value->bytes() ? std::string(*value->bytes()) : "missing";
}

} // namespace

// One bad item empties the whole list instead of yielding the ids before it: "0,,1" does not give
// 0. The last range would expand to a hundred million ids and is refused too.
TEST(CpuLayout, ParsesKernelCpuLists) {
    EXPECT_EQ(rumo::sys::parseCpuList("0-3,8,10-11\n"), (std::vector<int>{0, 1, 2, 3, 8, 10, 11}));
    EXPECT_EQ(rumo::sys::parseCpuList("5"), (std::vector<int>{5}));
    EXPECT_TRUE(rumo::sys::parseCpuList("3-1").empty());
    EXPECT_TRUE(rumo::sys::parseCpuList("0,,1").empty());
    EXPECT_TRUE(rumo::sys::parseCpuList("-1").empty());
    EXPECT_TRUE(rumo::sys::parseCpuList("0-99999999").empty());
}

TEST(LinuxRegistry, ClusterLettersFromTheFirstRuleThatApplies) {
    struct Case {
        const char* fixture;
        const char* expected;
    };
    const Case cases[] = {
        {"cpu/hybrid", "PPEE"},      // cpu_core and cpu_atom lists
        {"cpu/biglittle", "EEEEPP"}, // two capacity classes
        {"cpu/homogeneous", "PP"},   // nothing to tell them apart
    };
    for (const auto& c : cases) {
        FixtureTree tree(c.fixture);
        EXPECT_EQ(letters(*rumo::sys::makeRegistry(tree.root())), c.expected) << c.fixture;
    }
}

// The letter follows the capacity and not the CPU number: the lowest, 160, gives E, the highest,
// 1024, gives P, and 512 between them gives M.
TEST(LinuxRegistry, ThreeCapacityClassesMakeAMiddleLetter) {
    FixtureTree tree;
    tree.write("sys/devices/system/cpu/present", "0-2");
    tree.write("sys/devices/system/cpu/cpu0/cpu_capacity", "160");
    tree.write("sys/devices/system/cpu/cpu1/cpu_capacity", "1024");
    tree.write("sys/devices/system/cpu/cpu2/cpu_capacity", "512");
    EXPECT_EQ(letters(*rumo::sys::makeRegistry(tree.root())), "EPM");
}

// cpu5 is the second CPU of the P cluster, so its logical id is 5 while its cluster id and its
// place in the cluster, both counted from 0, are 1. Ids are four bytes, lowest first.
TEST(LinuxRegistry, CpuNodesCarryTheirIds) {
    FixtureTree tree("cpu/biglittle");
    auto registry = rumo::sys::makeRegistry(tree.root());
    EXPECT_EQ(property(*registry, "IODeviceTree:/cpus/cpu5", "logical-cpu-id"), std::string("\5\0\0\0", 4));
    EXPECT_EQ(property(*registry, "IODeviceTree:/cpus/cpu5", "cluster-id"), std::string("\1\0\0\0", 4));
    EXPECT_EQ(property(*registry, "IODeviceTree:/cpus/cpu5", "cluster-core-id"), std::string("\1\0\0\0", 4));
    EXPECT_EQ(property(*registry, "IODeviceTree:/cpus/cpu5", "cluster-type"), std::string("P\0", 2));
}

// The tables are kept by letter: voltage-states1-sram holds the E cluster, which cpu0 belongs to,
// and voltage-states5-sram the P cluster. The values are in kHz, so 50000 is 50 MHz and is
// dropped.
TEST(LinuxRegistry, PowerManagerTablesPerLetter) {
    FixtureTree tree("cpu/biglittle");
    // acpi-cpufreq lists its frequencies descending; the table is ascending and drops what is below 100 MHz.
    tree.write("sys/devices/system/cpu/cpu0/cpufreq/scaling_available_frequencies",
               "1800000 600000 50000 1200000\n");
    auto registry = rumo::sys::makeRegistry(tree.root());
    ASSERT_EQ(registry->matching("AppleARMIODevice").size(), 1u);
    EXPECT_EQ(property(*registry, "IODeviceTree:/pmgr", "voltage-states5-sram"),
              frequencyEntries({600000, 3228000}));
    EXPECT_EQ(property(*registry, "IODeviceTree:/pmgr", "voltage-states1-sram"),
              frequencyEntries({600000, 1200000, 1800000}));
}

// With only a range to go on, the table is made in steps of 100 MHz: 800 to 4700 MHz is 40
// entries, and the maximum of 4750 MHz, which falls between two steps, is added as the 41st.
TEST(LinuxRegistry, RangeDriversGetHundredMegahertzSteps) {
    FixtureTree tree("cpu/hybrid");
    tree.write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4750000");
    auto table = rumo::sys::clusterFrequencyTable(tree.root(), {0, 1});
    ASSERT_EQ(table.size(), 41u);
    EXPECT_EQ(table.front(), 800000u);
    EXPECT_EQ(table[1], 900000u);
    EXPECT_EQ(table[39], 4700000u);
    EXPECT_EQ(table.back(), 4750000u) << "the top of the range is kept";

    // Steps of 100 MHz up to 9800 MHz would give 91 entries, over the limit of 64, so the table
    // has to be cut and still end at the maximum.
    tree.write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "9800000");
    table = rumo::sys::clusterFrequencyTable(tree.root(), {0});
    EXPECT_LE(table.size(), 64u);
    EXPECT_EQ(table.back(), 9800000u);
}

TEST(LinuxRegistry, LongListsAreThinnedKeepingBothEnds) {
    FixtureTree tree("cpu/biglittle");
    std::string list;
    // Gives 100 frequencies from 200 to 2675 MHz, written in kHz.
    for (int mhz = 200; mhz < 200 + 100 * 25; mhz += 25) {
        list += std::to_string(mhz * 1000) + " ";
    }
    tree.write("sys/devices/system/cpu/cpu4/cpufreq/scaling_available_frequencies", list);
    tree.write("sys/devices/system/cpu/cpu5/cpufreq/scaling_available_frequencies", list);
    auto table = rumo::sys::clusterFrequencyTable(tree.root(), {4, 5});
    ASSERT_EQ(table.size(), 64u);
    EXPECT_EQ(table.front(), 200000u);
    EXPECT_EQ(table.back(), 2675000u);
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
}

TEST(LinuxRegistry, NoCpufreqMeansAnEmptyPowerManager) {
    FixtureTree tree("cpu/homogeneous");
    auto registry = rumo::sys::makeRegistry(tree.root());
    auto pmgr = registry->fromPath("IODeviceTree:/pmgr");
    ASSERT_TRUE(pmgr);
    EXPECT_TRUE(registry->properties(*pmgr).empty());
}

// Folders are nodes. .class lists a node's class and then its superclasses, .name overrides the
// folder's name, and .properties holds typed lines in which a slash puts the value into a
// dictionary. A plain file such as perf-states becomes a property of raw bytes.
TEST(RegistryDirectory, NodesPropertiesAndServices) {
    FixtureTree tree;
    tree.write("rumo/registry/arm-io/gpu/.class", "AGXAccelerator\nIOAccelerator\n");
    tree.write("rumo/registry/arm-io/gpu/perf-states", frequencyEntries({400000}));
    tree.write("rumo/registry/arm-io/gpu/driver/.class", "IOAcceleratorChild\n");
    tree.write("rumo/registry/arm-io/gpu/driver/.name", "AGXDriver\n");
    tree.write("rumo/registry/arm-io/gpu/.properties", "integer count = 12\n"
                                                       "text model = G13\n"
                                                       "real Stats/Device Utilization % = 37.5\n"
                                                       "integer Stats/In use system memory = 4096\n"
                                                       "bool awake = true\n");
    auto registry = rumo::sys::makeRegistry(tree.root());

    auto gpu = registry->fromPath("IODeviceTree:/arm-io/gpu");
    ASSERT_TRUE(gpu);
    // The driver's class only begins with the same letters, so class names must match whole and
    // gpu is the single result.
    EXPECT_EQ(registry->matching("IOAccelerator"), std::vector<Registry::Entry>{*gpu})
        << "superclasses match";
    EXPECT_EQ(registry->property(*gpu, "perf-states")->bytes()->size(), 8u);
    EXPECT_EQ(registry->property(*gpu, "count")->integer(), 12);
    EXPECT_EQ(registry->property(*gpu, "model")->text(), "G13");
    EXPECT_EQ(registry->property(*gpu, "awake")->boolean(), true);
    const auto* stats = registry->property(*gpu, "Stats");
    ASSERT_TRUE(stats && stats->kind() == RegistryValue::Kind::dictionary);
    EXPECT_EQ(stats->member("Device Utilization %")->number(), 37.5);
    EXPECT_EQ(stats->member("In use system memory")->number(), 4096);

    auto driver = registry->matching("IOAcceleratorChild");
    ASSERT_EQ(driver.size(), 1u);
    EXPECT_EQ(registry->name(driver[0]), "AGXDriver");
    EXPECT_EQ(registry->parent(driver[0], rumo::sys::servicePlane), gpu) << "the nearest service above it";
    EXPECT_FALSE(registry->fromPath("IODeviceTree:/cpus")) << "a fixture registry replaces the Linux one";
}

// Empty path segments are skipped, which covers doubled and trailing slashes. A path must name its
// plane, and a node is found only in a plane it was added to.
TEST(Registry, PathsAndWalks) {
    Registry registry;
    auto tree = rumo::sys::deviceTreeRoot(registry);
    auto a = registry.add(tree, deviceTreePlane, "a");
    auto b = registry.add(a, deviceTreePlane, "b");
    auto c = registry.add(tree, deviceTreePlane, "c");
    EXPECT_EQ(registry.fromPath("IODeviceTree:/"), tree);
    EXPECT_EQ(registry.fromPath("IODeviceTree:/a/b"), b);
    EXPECT_EQ(registry.fromPath("IODeviceTree://a//b/"), b);
    EXPECT_FALSE(registry.fromPath("IODeviceTree:/b"));
    EXPECT_FALSE(registry.fromPath("IOService:/a"));
    EXPECT_FALSE(registry.fromPath("a/b"));

    std::vector<Registry::Entry> seen;
    // b comes before c because a's whole branch is walked first; going level by level would give
    // a, c, b.
    registry.walk(deviceTreePlane, [&](Registry::Entry e) { seen.push_back(e); });
    EXPECT_EQ(seen, (std::vector<Registry::Entry>{tree, a, b, c})) << "parents before children, in order";

    registry.setProperty(a, "x", RegistryValue::ofInteger(1));
    registry.setProperty(a, "y", RegistryValue::ofInteger(2));
    registry.setProperty(a, "x", RegistryValue::ofInteger(3));
    ASSERT_EQ(registry.properties(a).size(), 2u);
    EXPECT_EQ(registry.properties(a)[0].first, "x") << "a replaced property keeps its place";
    EXPECT_EQ(registry.property(a, "x")->integer(), 3);
}
