/*
 * Checks how process samples are folded into one row per app bundle, how rows and members are
 * sorted, and how CPU figures become a share of the whole machine. Samples with a bundle path are
 * grouped by that path, and the others stay separate by pid. Small builders create the two kinds
 * of sample, and helpers reduce the results to the figures or ids whose order matters.
 */
#include "RumoCore/Model/Process.h"

#include <gtest/gtest.h>

#include <limits>

using namespace rumo;

namespace {

// The start time is 1000 plus the pid, so a row's start time shows which process it was taken
// from.
ProcessSample inBundle(std::int32_t pid, double cpu, std::uint64_t memory,
                       const char* appPath = "/Applications/Xcode.app") {
    return {pid, "proc" + std::to_string(pid),           cpu, memory, appPath,
            {},  1000u + static_cast<std::uint64_t>(pid)};
}

// Leaves the bundle path and the start time unset, so the row is identified by its pid.
ProcessSample loose(std::int32_t pid, const char* name, double cpu, std::uint64_t memory) {
    return {pid, name, cpu, memory};
}

// Keeps the member order, so comparing the pairs checks the sorting as well as the values.
std::vector<std::pair<double, std::uint64_t>> figures(const std::vector<ProcessMember>& members) {
    std::vector<std::pair<double, std::uint64_t>> out;
    for (const ProcessMember& m : members) {
        out.emplace_back(m.cpuPercent, m.memoryBytes);
    }
    return out;
}

std::vector<std::string> ids(const std::vector<ProcessSample>& rows) {
    std::vector<std::string> out;
    for (const ProcessSample& row : rows) {
        out.push_back(row.id());
    }
    return out;
}

} // namespace

// The path is cut after the first ".app" that is followed by a slash. Simulator inside Xcode
// therefore belongs to Xcode, and a path that ends in ".app" with nothing below it has no bundle.
TEST(ProcessAppPath, OutermostBundleByExactCaseSensitiveMatch) {
    struct Case {
        const char* executable;
        std::optional<std::string> appPath;
    };
    for (const Case& c : {
             Case{"/Applications/Xcode.app/Contents/MacOS/Xcode", "/Applications/Xcode.app"},
             Case{"/Applications/Xcode.app/Contents/Developer/Applications/Simulator.app/Contents/MacOS/"
                  "Simulator",
                  "/Applications/Xcode.app"},
             Case{"/usr/sbin/cfprefsd", std::nullopt},
             Case{"/Applications/Xcode.app", std::nullopt},
             Case{"/Applications/XCODE.APP/Contents/MacOS/Xcode", std::nullopt},
             Case{".app/x", ".app"},
         }) {
        EXPECT_EQ(ProcessSample::appPathOf(c.executable), c.appPath) << c.executable;
    }
}

// The id names a row, while the identity pairs the pid with the start time, presumably unique
// where a bare pid is not; without a start time there is none.
TEST(ProcessIdentityOfRow, IdIsTheAppPathOrThePidAndIdentityNeedsAStartTime) {
    EXPECT_EQ(loose(412, "x", 0, 0).id(), "pid 412");
    EXPECT_EQ(inBundle(5, 0, 0).id(), "/Applications/Xcode.app");
    EXPECT_EQ(loose(412, "x", 0, 0).identity(), std::nullopt);
    EXPECT_EQ(inBundle(5, 0, 0).identity(), (ProcessIdentity{5, 1005}));
}

TEST(ProcessFolding, ThreeSamplesOfOneBundleByCpuAndByMemory) {
    // The sums are 10 + 30 + 30 = 70 and 100 + 50 + 80 = 230. The row takes its pid and start time
    // from the first member in sort order. By CPU, processes 2 and 3 tie at 30 and the larger
    // memory puts 3 first; by memory, process 1 leads with 100.
    const std::vector<ProcessSample> samples{inBundle(1, 10, 100), inBundle(2, 30, 50), inBundle(3, 30, 80)};

    auto byCpu = ProcessSample::folded(samples, ProcessSort::cpu);
    ASSERT_EQ(byCpu.size(), 1u);
    EXPECT_EQ(byCpu[0].cpuPercent, 70);
    EXPECT_EQ(byCpu[0].memoryBytes, 230u);
    EXPECT_EQ(byCpu[0].pid, 3);
    EXPECT_EQ(byCpu[0].startTime, 1003u);
    EXPECT_EQ(byCpu[0].name, "Xcode");
    EXPECT_EQ(byCpu[0].appPath, "/Applications/Xcode.app");
    EXPECT_EQ(figures(byCpu[0].members),
              (std::vector<std::pair<double, std::uint64_t>>{{30, 80}, {30, 50}, {10, 100}}));
    EXPECT_EQ(byCpu[0].members[0].name, "proc3");

    auto byMemory = ProcessSample::folded(samples, ProcessSort::memory);
    ASSERT_EQ(byMemory.size(), 1u);
    EXPECT_EQ(byMemory[0].pid, 1);
    EXPECT_EQ(figures(byMemory[0].members),
              (std::vector<std::pair<double, std::uint64_t>>{{10, 100}, {30, 80}, {30, 50}}));
}

// Loose samples are keyed by pid, so two processes called node are not merged; they are just
// sorted.
TEST(ProcessFolding, LooseSamplesStayAsTheyAreEvenWhenNamesRepeat) {
    const std::vector<ProcessSample> samples{loose(7, "node", 5, 10), loose(8, "node", 20, 10)};
    auto rows = ProcessSample::folded(samples, ProcessSort::cpu);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], samples[1]);
    EXPECT_EQ(rows[1], samples[0]);
}

TEST(ProcessFolding, LoneBundleSampleTakesTheBundleNameAndFoldingAgainChangesNothing) {
    // Mail's two processes sum to 3 percent, which puts it between Safari with 10 and the last
    // bundle with 1. A bundle with a single process gets no member list.
    const std::vector<ProcessSample> samples{
        inBundle(1, 10, 100, "/Applications/Safari.app"), inBundle(2, 1, 1, "/Applications/Mail.app"),
        inBundle(3, 2, 2, "/Applications/Mail.app"), inBundle(4, 1, 1, "/Volumes/.app")};
    auto once = ProcessSample::folded(samples, ProcessSort::cpu);
    ASSERT_EQ(once.size(), 3u);
    EXPECT_EQ(once[0].name, "Safari");
    EXPECT_TRUE(once[0].members.empty());
    EXPECT_EQ(once[1].name, "Mail");
    EXPECT_EQ(once[1].members.size(), 2u);
    EXPECT_EQ(once[2].name, "proc4") << "a bundle named only .app keeps the process's own name";

    // Folding rows that are already folded must keep Mail's member list and totals.
    EXPECT_EQ(ProcessSample::folded(once, ProcessSort::cpu), once);
}

// The trailing slash is skipped, and removing ".app" twice from "My.apps.app" leaves "My" and "s".
TEST(ProcessFolding, NameDropsEveryDotAppOfTheLastNonEmptyComponent) {
    auto rows = ProcessSample::folded({inBundle(1, 1, 1, "/Apps/My.apps.app/")}, ProcessSort::cpu);
    EXPECT_EQ(rows[0].name, "Mys");
}

TEST(ProcessFolding, TiesKeepTheOrderKeysFirstAppeared) {
    // The pids are deliberately out of order, so sorting ties by pid or name would show up as a
    // different result.
    const std::vector<ProcessSample> samples{loose(30, "c", 5, 10), loose(10, "a", 5, 10),
                                             loose(20, "b", 5, 10), loose(40, "d", 9, 1)};
    EXPECT_EQ(ids(ProcessSample::folded(samples, ProcessSort::cpu)),
              (std::vector<std::string>{"pid 40", "pid 30", "pid 10", "pid 20"}));
    // By memory, CPU breaks no ties.
    EXPECT_EQ(ids(ProcessSample::folded(samples, ProcessSort::memory)),
              (std::vector<std::string>{"pid 30", "pid 10", "pid 20", "pid 40"}));
}

// NaN compares false with every number, so using it directly would break the consistent ordering a
// sort needs.
TEST(ProcessFolding, ANaNCpuFigureSortsAsZero) {
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    std::vector<ProcessSample> samples;
    for (int i = 0; i < 40; ++i) {
        // Multiples of 3 from 0 to 39 make 14 NaN rows. The other 26 have positive figures, so the
        // NaN rows fill the last 14 places, from pid 0 to pid 39.
        samples.push_back(loose(i, "p", i % 3 == 0 ? notANumber : i, 0));
    }
    auto rows = ProcessSample::folded(samples, ProcessSort::cpu);
    ASSERT_EQ(rows.size(), samples.size());
    EXPECT_EQ(rows.front().pid, 38);
    EXPECT_EQ(rows.back().pid, 39) << "NaN rows sit with zero, in key order";
    EXPECT_EQ(rows[rows.size() - 14].pid, 0);
}

// With 8 cores, 1000 becomes 125 and is clamped to 100, while its members become 50 and 75. Each
// figure is clamped separately, so members can add up to more than their row. The negative figure
// rises to 0, and memory and the flags stay the same.
TEST(ProcessListShare, DividesByCoresAndClampsToTheWholeMachine) {
    ProcessSample folded{1, "App", 1000, 5, "/A.app", {{"a", 400, 2}, {"b", 600, 3}}};
    ProcessList list{{folded, loose(2, "x", 400, 1)}, {loose(3, "y", -8, 1)}, true, true};

    ProcessList share = list.asShareOfMachine(8);
    EXPECT_EQ(share.top[0].cpuPercent, 100);
    EXPECT_EQ(share.top[0].members[0].cpuPercent, 50);
    EXPECT_EQ(share.top[0].members[1].cpuPercent, 75);
    EXPECT_EQ(share.top[1].cpuPercent, 50);
    EXPECT_EQ(share.byMemory[0].cpuPercent, 0);
    EXPECT_EQ(share.top[0].memoryBytes, 5u);
    EXPECT_TRUE(share.coversAllUsers);
    EXPECT_TRUE(share.helperOutdated);

    // A core count of 0 acts like 1: 400 is clamped to 100 and 40 stays 40, so nothing is divided
    // by zero.
    EXPECT_EQ(list.asShareOfMachine(0).top[1].cpuPercent, 100);
    EXPECT_EQ(ProcessList({{loose(1, "x", 40, 1)}, {}, false, false}).asShareOfMachine(0).top[0].cpuPercent,
              40);
}
