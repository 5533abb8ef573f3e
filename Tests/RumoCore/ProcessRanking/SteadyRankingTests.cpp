#include "RumoCore/Model/Process.h"
#include "RumoCore/ProcessRanking/SteadyRanking.h"

#include <gtest/gtest.h>

#include <limits>

namespace rumo {
namespace {

using Ids = std::vector<std::string>;

// A cpu ranking that has seen A at 50 and B at 40.
SteadyRanking cpuAfterAFiftyBForty() {
    SteadyRanking ranking = SteadyRanking::cpu;
    EXPECT_EQ(ranking.step({{"A", 50}, {"B", 40}}, 0, false), (Ids{"A", "B"}));
    return ranking;
}

TEST(SteadyRanking, FirstStepSortsByValueHighestFirst) {
    SteadyRanking ranking = SteadyRanking::cpu;
    EXPECT_EQ(ranking.step({{"A", 10}, {"B", 50}, {"C", 30}}, 0, false), (Ids{"B", "C", "A"}));
}

TEST(SteadyRanking, RiseCountsAtOnceButOnlyPastAClearLead) {
    struct Case {
        double b;
        Ids order;
    };
    // B must beat 1 + 1.12 x 50 = 57.
    for (const Case& c : {Case{56, {"A", "B"}}, Case{57, {"A", "B"}}, Case{58, {"B", "A"}}}) {
        SteadyRanking ranking = cpuAfterAFiftyBForty();
        EXPECT_EQ(ranking.step({{"A", 50}, {"B", c.b}}, 1, false), c.order) << "B at " << c.b;
    }
}

TEST(SteadyRanking, FallIsRememberedAndFades) {
    // A drops from 50 to 10; its level is 10 + exp(-t/4) x 40 and B at 40 passes once 1 + 1.12 x level < 40.
    SteadyRanking afterOneSecond = cpuAfterAFiftyBForty();
    EXPECT_EQ(afterOneSecond.step({{"A", 10}, {"B", 40}}, 1, false), (Ids{"A", "B"}));

    SteadyRanking afterFourSeconds = cpuAfterAFiftyBForty();
    EXPECT_EQ(afterFourSeconds.step({{"A", 10}, {"B", 40}}, 4, false), (Ids{"B", "A"}));

    // The fade accumulates over steps: after one second A still leads, three more and B passes.
    SteadyRanking stepwise = cpuAfterAFiftyBForty();
    EXPECT_EQ(stepwise.step({{"A", 10}, {"B", 40}}, 1, false), (Ids{"A", "B"}));
    EXPECT_EQ(stepwise.step({{"A", 10}, {"B", 40}}, 3, false), (Ids{"B", "A"}));
}

TEST(SteadyRanking, NegativeOrNotANumberElapsedKeepsTheLevelAndZeroFallForgetsIt) {
    for (double elapsed : {-100.0, std::numeric_limits<double>::quiet_NaN()}) {
        SteadyRanking ranking = cpuAfterAFiftyBForty();
        EXPECT_EQ(ranking.step({{"A", 0}, {"B", 40}}, elapsed, false), (Ids{"A", "B"})) << elapsed;
    }

    SteadyRanking noMemory(0.12, 1.0, 0);
    noMemory.step({{"A", 50}, {"B", 40}}, 0, false);
    EXPECT_EQ(noMemory.step({{"A", 30}, {"B", 40}}, 0.001, false), (Ids{"B", "A"}));
}

TEST(SteadyRanking, HoldFreezesKeptRowsAndAppendsNewcomersByValue) {
    SteadyRanking ranking = cpuAfterAFiftyBForty();
    EXPECT_EQ(ranking.step({{"A", 0}, {"B", 90}, {"C", 5}, {"D", 80}}, 10, true), (Ids{"A", "B", "D", "C"}));
    // Released, the sweep runs again: B, D and even C pass A, whose level has faded below 5.
    EXPECT_EQ(ranking.step({{"A", 0}, {"B", 90}, {"C", 5}, {"D", 80}}, 10, false), (Ids{"B", "D", "C", "A"}));
}

TEST(SteadyRanking, HoldWithNothingKeptStillSorts) {
    SteadyRanking ranking = SteadyRanking::cpu;
    EXPECT_EQ(ranking.step({{"A", 1}, {"B", 60}}, 0, true), (Ids{"B", "A"}));
}

TEST(SteadyRanking, NewcomersStartBelowKeptRowsAndRiseByTheSameRule) {
    SteadyRanking ranking = cpuAfterAFiftyBForty();
    // C at 45 does not beat B clearly and stays below it; E at 90 passes both.
    EXPECT_EQ(ranking.step({{"A", 50}, {"B", 40}, {"C", 45}, {"E", 90}}, 1, false),
              (Ids{"E", "A", "B", "C"}));
}

TEST(SteadyRanking, ForgetsIdsThatLeaveAndCountsRepeatsOnce) {
    SteadyRanking ranking = SteadyRanking::cpu;
    ranking.step({{"A", 100}, {"B", 10}}, 0, false);
    EXPECT_EQ(ranking.step({{"B", 10}}, 0, false), (Ids{"B"}));
    // A comes back low with no remembered level, so B's lead is not overturned and A is a newcomer.
    EXPECT_EQ(ranking.step({{"A", 5}, {"B", 10}, {"A", 500}}, 0, false), (Ids{"B", "A"}));
}

TEST(SteadyRanking, MemoryPresetNeedsTwentyFourMebibytesAndFourPercent) {
    constexpr double mib = 1024 * 1024;
    // 24 MiB + 1.04 x 500 MiB = 544 MiB.
    for (auto [value, passes] : {std::pair{544.0, false}, std::pair{544.5, true}}) {
        SteadyRanking ranking = SteadyRanking::memory;
        ranking.step({{"A", 500 * mib}, {"B", 100 * mib}}, 0, false);
        Ids expected = passes ? Ids{"B", "A"} : Ids{"A", "B"};
        EXPECT_EQ(ranking.step({{"A", 500 * mib}, {"B", value * mib}}, 1, false), expected) << value;
    }
}

TEST(SteadyRanking, NotANumberCountsAsZero) {
    SteadyRanking ranking = SteadyRanking::cpu;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ranking.step({{"A", nan}, {"B", 3}, {"C", nan}}, 0, false), (Ids{"B", "A", "C"}));
    EXPECT_EQ(ranking.step({{"A", 20}, {"B", 3}, {"C", nan}}, 1, false), (Ids{"A", "B", "C"}));
}

ProcessSample row(std::int32_t pid, double cpu, std::uint64_t memory, std::optional<std::string> app = {}) {
    return ProcessSample{pid, "p" + std::to_string(pid), cpu, memory, std::move(app)};
}

TEST(SteadiedList, ReordersEachListByItsOwnRankingAndKeepsRowsWhole) {
    ProcessList list;
    list.top = {row(1, 5, 900), row(2, 80, 10), row(3, 40, 500, "/opt/A.app"), row(4, 0, 1, "/opt/A.app")};
    list.byMemory = {row(2, 80, 10), row(1, 5, 900)};
    list.coversAllUsers = true;
    list.helperOutdated = true;

    SteadyRanking cpu = SteadyRanking::cpu;
    SteadyRanking memory = SteadyRanking::memory;
    ProcessList result = steadied(list, cpu, memory, 0, false);

    // The repeated app row collapses to its first row; each list is sorted by its own figure.
    EXPECT_EQ(result.top, (std::vector{row(2, 80, 10), row(3, 40, 500, "/opt/A.app"), row(1, 5, 900)}));
    EXPECT_EQ(result.byMemory, (std::vector{row(1, 5, 900), row(2, 80, 10)}));
    EXPECT_TRUE(result.coversAllUsers);
    EXPECT_TRUE(result.helperOutdated);

    // The rankings carry over: a small rise of pid 1 does not let it pass.
    list.top = {row(1, 45, 900), row(2, 80, 10), row(3, 40, 500, "/opt/A.app")};
    EXPECT_EQ(steadied(list, cpu, memory, 1, false).top,
              (std::vector{row(2, 80, 10), row(3, 40, 500, "/opt/A.app"), row(1, 45, 900)}));
}

} // namespace
} // namespace rumo
