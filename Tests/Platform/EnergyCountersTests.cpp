/*
 * Checks that energy counters stay continuous across a wrap and that power is derived from pairs
 * of energy and time readings.
 */
#include "Platform/Energy/EnergyCounters.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>

using namespace rumo::sys;
using rumo::testing::FixtureTree;

TEST(EnergyCounters, RaplZoneUnwrapsAtItsRange) {
    FixtureTree tree("gpu/intel-igpu");
    auto uncore = RaplCounter::find(tree.root(), "uncore");
    ASSERT_TRUE(uncore);
    EXPECT_EQ(uncore->microjoules(), 0);
    tree.write("sys/class/powercap/intel-rapl:0:1/energy_uj", "171150\n"); // passed the range
    // 328850 uJ up to the range plus 171150 after the wrap make 500000 uJ since find.
    EXPECT_EQ(uncore->microjoules(), 262143328850.0 - 262143000000.0 + 171150.0);
    EXPECT_FALSE(RaplCounter::find(tree.root(), "psys"));
}

TEST(EnergyCounters, RateMeterNeedsTwoReadingsAndMovingTime) {
    RateMeter meter;
    EXPECT_FALSE(meter.watts(1e6, 1'000'000'000));
    // 2e6 uJ in half a second is 2 J / 0.5 s = 4 W.
    EXPECT_EQ(meter.watts(3e6, 1'500'000'000), 4.0);
    EXPECT_EQ(meter.watts(3e6, 1'500'000'000), 4.0) << "the same instant repeats the last rate";
    EXPECT_FALSE(meter.watts(5e6, 1'000'000'000)) << "time going back restarts the baseline";
}
