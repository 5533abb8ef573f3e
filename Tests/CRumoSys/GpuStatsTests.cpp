/*
 * Checks rumo_gpu_read_stats against a registry entry of class IOAccelerator whose properties are
 * written as typed text lines. Percentages become fractions of at most 1. A single unusable figure
 * reads as -1 while the call still returns 0; the call itself fails when the statistics are no
 * dictionary or the result pointer is null.
 */
#include "CRumoSys.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>

using rumo::testing::FixtureTree;

TEST(GpuStats, UtilisationIsCappedAndMissingFiguresReadAsMinusOne) {
    struct Case {
        const char* properties;
        double utilization;
        double memory;
    };
    // 140 % is capped to 1 and 37 % becomes 0.37, but -3 % counts as missing and is not raised to
    // 0. A number stored as text is not parsed.
    const Case cases[] = {
        {"real PerformanceStatistics/Device Utilization % = 140\n", 1, -1},
        {"integer PerformanceStatistics/Device Utilization % = 37\n"
         "integer PerformanceStatistics/In use system memory = 1048576\n",
         0.37, 1048576},
        {"real PerformanceStatistics/Device Utilization % = -3\n", -1, -1},
        {"text PerformanceStatistics/Device Utilization % = 50\n"
         "text PerformanceStatistics/In use system memory = lots\n",
         -1, -1},
    };
    for (const auto& c : cases) {
        FixtureTree tree;
        tree.write("rumo/registry/gpu/.class", "IOPCIDevice\n");
        tree.write("rumo/registry/gpu/accelerator/.class", "IOAccelerator\n");
        tree.write("rumo/registry/gpu/accelerator/.properties", c.properties);
        tree.install();
        rumo_gpu_stats stats{};
        ASSERT_EQ(rumo_gpu_read_stats(&stats), 0) << c.properties;
        EXPECT_DOUBLE_EQ(stats.utilization, c.utilization) << c.properties;
        EXPECT_DOUBLE_EQ(stats.memory, c.memory) << c.properties;
    }
}

TEST(GpuStats, StatisticsThatAreNoDictionaryFail) {
    FixtureTree tree;
    tree.write("rumo/registry/gpu/accelerator/.class", "IOAccelerator\n");
    // Without a slash and a second name, the property is plain text where a dictionary of figures
    // is expected.
    tree.write("rumo/registry/gpu/accelerator/.properties", "text PerformanceStatistics = busy\n");
    tree.install();
    rumo_gpu_stats stats{};
    EXPECT_EQ(rumo_gpu_read_stats(&stats), -1);
    EXPECT_EQ(rumo_gpu_read_stats(nullptr), -1);
}
