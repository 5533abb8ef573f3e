/*
 * Checks how proc/stat under a fixture root becomes four counters for each CPU, in the slot order
 * user, system, idle, nice. Tests write the file, read it through one ProcessorTicks and compare
 * slots by CPU id. The object remembers earlier readings, so a test about change over time must
 * use the same one for both reads. The 32-bit variant is followed on into Metrics::usage, which
 * works on the differences between two readings.
 */
#include "Platform/Host/ProcessorTicks.h"
#include "RumoCore/Metrics/Metrics.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>

using rumo::sys::ProcessorTicks;
using rumo::testing::FixtureTree;

TEST(ProcessorTicks, MapsTheKernelFieldsToFourCounters) {
    FixtureTree tree;
    // user nice system idle iowait irq softirq steal guest guest_nice
    tree.write("proc/stat", "cpu  9 9 9 9 9 9 9 9 0 0\n"
                            "cpu0 100 7 20 1000 30 4 5 6 0 0\n"
                            "cpu2 1 2 3 4\n"
                            "intr 5 6\n");
    ProcessorTicks ticks;
    auto read = ticks.read(tree.root());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3u) << "indexed by CPU id, up to the highest";
    // Interrupt, softirq and steal time are added to system (20 + 4 + 5 + 6 = 35) and iowait to
    // idle (1030). Nice is the second field in the file but the last slot here.
    EXPECT_EQ((*read)[0], (ProcessorTicks::Counters{100, 20 + 4 + 5 + 6, 1000 + 30, 7}));
    EXPECT_EQ((*read)[1], (ProcessorTicks::Counters{0, 0, 0, 0})) << "an offline CPU reads zeros";
    EXPECT_EQ((*read)[2], (ProcessorTicks::Counters{1, 3, 4, 2})) << "an old kernel's four fields";
}

TEST(ProcessorTicks, PresentCpusWithoutALineStillCount) {
    FixtureTree tree("cpu/homogeneous");
    tree.write("sys/devices/system/cpu/present", "0-3\n");
    ProcessorTicks ticks;
    auto read = ticks.read(tree.root());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 4u);
}

TEST(ProcessorTicks, NoSlotGoesBackwards) {
    FixtureTree tree;
    tree.write("proc/stat", "cpu0 100 0 50 1000 40 0 0 0\n");
    ProcessorTicks ticks;
    ASSERT_TRUE(ticks.read(tree.root()));
    tree.write("proc/stat", "cpu0 150 0 60 1010 20 0 0 0\n"); // iowait fell by 20
    auto read = ticks.read(tree.root());
    ASSERT_TRUE(read);
    // The first read gives 1000 + 40 = 1040 and the second 1010 + 20 = 1030. Keeping 1040 makes
    // the difference 0 instead of a step backwards.
    EXPECT_EQ((*read)[0][2], 1040u) << "idle + iowait stays at its highest";
    EXPECT_EQ((*read)[0][0], 150u);
}

TEST(ProcessorTicks, UnreadableOrEmptyStatFails) {
    FixtureTree tree;
    ProcessorTicks ticks;
    EXPECT_FALSE(ticks.read(tree.root()));
    tree.write("proc/stat", "cpu  1 2 3 4\nintr 1\n");
    EXPECT_FALSE(ticks.read(tree.root())) << "the sum line alone names no CPU";
}

TEST(ProcessorTicks, CountersCutTo32BitsStillGiveTheTrueDelta) {
    FixtureTree tree;
    tree.write("proc/stat", "cpu0 4294967290 0 0 100\n");
    ProcessorTicks ticks;
    auto before = ticks.read32(tree.root());
    tree.write("proc/stat", "cpu0 4294967300 0 0 110\n"); // user passed 2^32
    auto after = ticks.read32(tree.root());
    ASSERT_TRUE(before && after);
    EXPECT_EQ((*after)[0][0], 4u);
    // User went from 4294967290 to 4, which is 10 ticks modulo 2^32, and idle also gained 10, so
    // usage is 10 / 20.
    auto usage = rumo::Metrics::usage((*before)[0], (*after)[0]);
    ASSERT_TRUE(usage);
    EXPECT_DOUBLE_EQ(*usage, 0.5);
}
