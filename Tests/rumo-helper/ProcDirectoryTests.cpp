#include "Platform/Proc/ProcMounts.h"
#include "Platform/Proc/ProcessTable.h"
#include "rumo-helper/BatchOutput.h"
#include "rumo-helper/Batcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace rumo::sys {
namespace {

const std::string listing = std::string(RUMO_FIXTURES) + "/proc/listing";

std::uint64_t tick() {
    return 1'000'000'000ULL / static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
}

TEST(ProcDirectory, ListsProcessIdsAscendingAndSkipsOtherEntries) {
    ProcDirectory table{Root(listing)};
    ASSERT_TRUE(table.valid());
    std::int32_t pids[16] = {};
    ASSERT_EQ(table.list(pids, 16), 4u);
    EXPECT_EQ(std::vector<std::int32_t>(pids, pids + 4), (std::vector<std::int32_t>{1, 7, 42, 300}));
    // The listing is read again from the start each time, and never past the room given.
    EXPECT_EQ(table.list(pids, 2), 2u);
    EXPECT_LT(pids[0], pids[1]);
}

TEST(ProcDirectory, ReadsCpuStartAndFootprint) {
    ProcDirectory table{Root(listing)};
    ProcUsage usage;
    ASSERT_TRUE(table.usage(1, usage));
    EXPECT_EQ(usage, (ProcUsage{400 * tick(), 12 * tick(), (4000 + 100) * 1024ULL}));
    ASSERT_TRUE(table.usage(7, usage)); // a kernel thread has no memory lines
    EXPECT_EQ(usage, (ProcUsage{35 * tick(), 5 * tick(), 0}));
    ASSERT_TRUE(table.usage(300, usage)); // the name holds ") (" and a newline
    EXPECT_EQ(usage, (ProcUsage{10 * tick(), 4000 * tick(), 512 * 1024ULL}));
    EXPECT_FALSE(table.usage(42, usage)); // no status
    EXPECT_FALSE(table.usage(12345, usage));
}

TEST(ProcDirectory, NamesComeWithoutTheFileLineEnd) {
    ProcDirectory table{Root(listing)};
    char name[ProcessTable::nameSize];
    table.name(1, name);
    EXPECT_STREQ(name, "systemd");
    table.name(300, name);
    EXPECT_STREQ(name, "odd) (na\nme");
    table.name(42, name);
    EXPECT_STREQ(name, "");
}

TEST(ProcDirectory, FindsTheFootprintPastAStatusLineLongerThanItsBuffer) {
    auto dir = std::filesystem::temp_directory_path() / ("rumo-listing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "proc" / "5");
    std::ofstream(dir / "proc/5/stat") << "5 (x) S 1 5 5 0 -1 0 0 0 0 0 1 2 0 0 20 0 1 0 3 0\n";
    std::string groups = "Groups:";
    for (int i = 0; i < 3000; ++i) {
        groups += " " + std::to_string(100000 + i);
    }
    std::ofstream(dir / "proc/5/status") << "Name:\tx\n" << groups << "\nRssAnon:\t 8 kB\nVmSwap:\t 2 kB\n";
    ProcDirectory table{Root(dir.string())};
    ProcUsage usage;
    EXPECT_TRUE(table.usage(5, usage));
    EXPECT_EQ(usage.footprint, 10 * 1024ULL);
    std::filesystem::remove_all(dir);
}

TEST(ProcStat, ParsesAfterTheLastParenthesis) {
    struct Case {
        const char* line;
        std::optional<ProcStatTimes> times;
    };
    const Case cases[] = {
        {"1 (a) S 0 1 1 0 -1 0 0 0 0 0 11 22 0 0 20 0 1 0 33 0", ProcStatTimes{11, 22, 33}},
        {"1 (a) S 1 (b) S 0 1 1 0 -1 0 0 0 0 0 11 22 0 0 20 0 1 0 33 0", ProcStatTimes{11, 22, 33}},
        {"1 (a) S 0 1 1 0 -1 0 0 0 0 0 11 22 0 0 20 0 1 0", std::nullopt}, // cut before the start
        {"1 (a) S 0 1 1 0 -1 0 0 0 0 0 x 22 0 0 20 0 1 0 33 0", std::nullopt},
        {"1 a S 0 1 1 0 -1 0 0 0 0 0 11 22 0 0 20 0 1 0 33 0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseProcStat(c.line), c.times) << c.line;
    }
}

TEST(ProcMounts, HidepidCountsOnlyOnTheVisibleProcMount) {
    const std::string plain = "22 1 0:5 / /proc rw,nosuid - proc proc rw\n";
    const std::string hidden = "23 1 0:21 / /proc rw,nosuid shared:9 - proc proc rw,hidepid=invisible\n";
    EXPECT_FALSE(procHidesOtherUsers(plain));
    EXPECT_TRUE(procHidesOtherUsers(hidden));
    EXPECT_TRUE(procHidesOtherUsers("24 1 0:21 / /proc rw - proc proc rw,hidepid=2,gid=10\n"));
    EXPECT_FALSE(procHidesOtherUsers("24 1 0:21 / /proc rw - proc proc rw,hidepid=0\n"));
    EXPECT_FALSE(procHidesOtherUsers("24 1 0:21 / /proc rw - proc proc rw,hidepid=off\n"));
    EXPECT_FALSE(procHidesOtherUsers("25 1 0:21 / /mnt/proc rw - proc proc rw,hidepid=2\n" + plain));
    EXPECT_TRUE(procHidesOtherUsers(plain + hidden)); // the later mount covers the earlier one
    EXPECT_FALSE(procHidesOtherUsers(hidden + plain));
    EXPECT_FALSE(procHidesOtherUsers(""));
}

TEST(ProcDirectory, FeedsTheHelperBatchWithMendedNames) {
    ProcDirectory table{Root(listing)};
    helper::Batcher batcher(table);
    std::string out;
    batcher.batch(1, out);
    out.clear();
    batcher.batch(2, out);
    auto batch = testing::BatchOutput::parse(out);
    EXPECT_TRUE(batch.whole) << out;
    EXPECT_EQ(batch.memory, (std::vector<std::string>{"1 0 4198400 systemd", "300 0 524288 odd) (na?me",
                                                      "7 0 0 kworker/0:1-events"}));
}

} // namespace
} // namespace rumo::sys
