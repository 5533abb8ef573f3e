/*
 * Checks the arithmetic that turns pairs of counter readings into a usage share, a rate or a CPU
 * percentage. Each function returns an optional, and much of the testing is about when it must be
 * empty: no time passed, a counter reset, or a first sample. Comparing such an optional directly
 * with a number also fails if it is empty.
 */
#include "RumoCore/Metrics/Metrics.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using rumo::Metrics::cpuPercent;
using rumo::Metrics::rate;
using rumo::Metrics::usage;
using Ticks = std::vector<std::uint32_t>;

TEST(MetricsUsage, BusyShareOfTheTicksThatPassed) {
    struct Case {
        const char* what;
        Ticks previous, current;
        std::optional<double> expected;
    };
    // The third counter is idle time. In the first case 50 ticks pass and 20 are idle, so 30/50 =
    // 0.6. Differences wrap at 32 bits: from 4294967290 to 4 is 10 ticks, whereas 500 to 400
    // becomes 4294967196 and counts as a reset.
    const Case cases[] = {
        {"nice counts as busy", {10, 10, 10, 10}, {20, 20, 30, 20}, 0.6},
        {"a counter that wrapped keeps its small delta", {4'294'967'290u, 0, 0, 0}, {4, 0, 10, 0}, 0.5},
        {"a delta of exactly 1e9 is time", {0, 0, 0, 0}, {1'000'000'000, 0, 0, 0}, 1.0},
        {"a delta past 1e9 is a reset", {0, 0, 0, 0}, {1'000'000'001, 0, 0, 0}, std::nullopt},
        {"a counter that went back wraps past 1e9", {500, 0, 0, 0}, {400, 0, 10, 0}, std::nullopt},
        {"no tick passed is no answer, not 0", {7, 7, 7, 7}, {7, 7, 7, 7}, std::nullopt},
        {"all idle", {0, 0, 0, 0}, {0, 0, 5, 0}, 0.0},
        {"the first sample", {}, {1, 2, 3, 4}, std::nullopt},
        {"three counters", {1, 2, 3}, {2, 3, 4}, std::nullopt},
        {"five counters", {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = usage(c.previous, c.current);
        // Both must agree on having a value before either is dereferenced.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << c.what;
        }
    }
}

TEST(MetricsRate, UnitsPerSecondOrNothing) {
    EXPECT_EQ(rate(100, 300, 2), 100.0);
    EXPECT_EQ(rate(300, 300, 1), 0.0);
    EXPECT_FALSE(rate(100, 300, 0));
    EXPECT_FALSE(rate(100, 300, -1));
    EXPECT_FALSE(rate(300, 100, 1)); // a reset counter
    EXPECT_FALSE(rate(0, 1, std::nan("")));
}

// The counters are nanoseconds of CPU time, so half a billion in one second is 50 percent, and
// several busy cores exceed 100.
TEST(MetricsCpuPercent, PercentOfOneCore) {
    EXPECT_EQ(cpuPercent(0, 500'000'000, 1), 50.0);
    EXPECT_EQ(cpuPercent(0, 4'000'000'000, 1), 400.0); // four busy cores
    EXPECT_FALSE(cpuPercent(0, 1, 0));
    EXPECT_FALSE(cpuPercent(2, 1, 1));
}
