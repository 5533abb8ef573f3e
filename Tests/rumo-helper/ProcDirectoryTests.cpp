/*
 * Exercises the reader of /proc through a fixture tree, a tree written on the spot and the live
 * system, so that exact numbers can be checked as well as real kernel text. The parser of stat
 * lines and the check for a hidden /proc take plain strings and need no tree. The last test runs
 * the same fixture through the helper's batcher and compares its memory records. The fixture's
 * contents are shared, so a change there alters the expected values in several tests.
 */
#include "Platform/Proc/ProcMounts.h"
#include "Platform/Proc/ProcessTable.h"
#include "rumo-helper/BatchOutput.h"
#include "rumo-helper/Batcher.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rumo::sys {
namespace {

const std::string listing = std::string(RUMO_FIXTURES) + "/proc/listing";

// Nanoseconds in one clock tick, the factor from stat's tick counts to the reader's times. At 100
// ticks a second it is 10,000,000, so 35 ticks become 350,000,000 ns.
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
    // Only the order is checked here; which two of the four ids come back is left open.
    EXPECT_LT(pids[0], pids[1]);
}

TEST(ProcDirectory, ReadsTheStatLineAndTheFootprint) {
    struct Case {
        std::int32_t pid;
        ProcRead statRead;
        std::uint64_t ticks, start, minor, major, resident;
        const char* name;
        ProcRead footprintRead;
        std::uint64_t footprint;
    };
    // Process 42 has a stat file but no status, so one read succeeds while the other reports it
    // gone. Process 7 has a status without memory lines, which counts as a footprint of zero and
    // not as an error.
    const Case cases[] = {
        {1, ProcRead::ok, 400, 12, 1000, 10, 3000, "systemd", ProcRead::ok, (4000 + 100) * 1024ULL},
        {7, ProcRead::ok, 35, 5, 0, 0, 0, "kworker/0:1-events", ProcRead::ok, 0}, // no memory lines
        {300, ProcRead::ok, 10, 4000, 0, 0, 0, "odd) (na\nme", ProcRead::ok, 512 * 1024ULL},
        {42, ProcRead::ok, 2, 900, 0, 0, 0, "gone", ProcRead::gone, 0}, // no status
        {12345, ProcRead::gone, 0, 0, 0, 0, 0, "", ProcRead::gone, 0},
    };
    ProcDirectory table{Root(listing)};
    for (const auto& c : cases) {
        ProcStat stat;
        ASSERT_EQ(table.stat(c.pid, stat), c.statRead) << c.pid;
        std::uint64_t footprint = 0;
        EXPECT_EQ(table.footprint(c.pid, footprint), c.footprintRead) << c.pid;
        if (c.statRead != ProcRead::ok) {
            continue;
        }
        EXPECT_EQ(stat.cpuTime, c.ticks * tick()) << c.pid;
        EXPECT_EQ(stat.startTime, c.start * tick()) << c.pid;
        EXPECT_EQ(stat.minorFaults, c.minor) << c.pid;
        EXPECT_EQ(stat.majorFaults, c.major) << c.pid;
        EXPECT_EQ(stat.residentPages, c.resident) << c.pid;
        EXPECT_STREQ(stat.name, c.name) << c.pid;
        if (c.footprintRead == ProcRead::ok) {
            EXPECT_EQ(footprint, c.footprint) << c.pid;
        }
    }
}

TEST(ProcDirectory, TakesTheNameFromTheStatLineAsCommHoldsIt) {
    // This process's own name, as the kernel keeps it: stat and comm show the same text.
    ASSERT_EQ(::prctl(PR_SET_NAME, "rumo) (x\ny", 0, 0, 0), 0);
    std::ifstream comm("/proc/self/comm");
    // Reads the whole file because the name itself holds a newline, where getline would stop
    // early.
    std::string fromComm((std::istreambuf_iterator<char>(comm)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(fromComm.ends_with('\n'));
    fromComm.pop_back(); // the file's own line end
    ProcDirectory table{Root::system()};
    ProcStat stat;
    ASSERT_EQ(table.stat(::getpid(), stat), ProcRead::ok);
    EXPECT_EQ(std::string(stat.name), fromComm);
    EXPECT_EQ(std::string(stat.name), "rumo) (x\ny");
}

TEST(ProcDirectory, RunningOutOfDescriptorsFailsTheReaderRatherThanLosingProcesses) {
    // In a child: it uses up every descriptor it may have.
    pid_t child = ::fork();
    // The child reports through its exit code, one bit per check, and leaves by _exit so that it
    // never returns into the copied test runner.
    if (child == 0) {
        ProcDirectory table{Root(listing)};
        std::int32_t pids[16];
        int problems = table.list(pids, 16) == 4u ? 0 : 1;
        rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            ::_exit(77);
        }
        // Fills every free descriptor number below the limit, so the next open must fail. The
        // table was opened and listed before this point.
        while (::dup(0) >= 0) {
        }
        ProcStat stat;
        std::uint64_t footprint = 0;
        // The answer must be failed and not gone, since gone would make a living process look as
        // if it had exited.
        problems |= table.stat(1, stat) == ProcRead::failed ? 0 : 2;
        problems |= table.footprint(1, footprint) == ProcRead::failed ? 0 : 4;
        // A new listing needs a descriptor of its own.
        ProcDirectory fresh{::open(listing.c_str(), O_RDONLY | O_DIRECTORY)};
        problems |= !fresh.valid() && !fresh.list(pids, 16) ? 0 : 8;
        ::_exit(problems);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 77 cannot be mistaken for a result, as the four bits add up to 15 at most.
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "cannot lower the descriptor limit";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 listing, 2 stat, 4 status, 8 a new listing";
}

TEST(ProcDirectory, FindsTheFootprintPastAStatusLineLongerThanItsBuffer) {
    auto dir = std::filesystem::temp_directory_path() / ("rumo-listing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "proc" / "5");
    std::ofstream(dir / "proc/5/stat") << "5 (x) S 1 5 5 0 -1 0 0 0 0 0 1 2 0 0 20 0 1 0 3 0\n";
    std::string groups = "Groups:";
    // Each entry adds 7 characters, giving a line of about 21,000 that stands before both memory
    // lines.
    for (int i = 0; i < 3000; ++i) {
        groups += " " + std::to_string(100000 + i);
    }
    std::ofstream(dir / "proc/5/status") << "Name:\tx\n" << groups << "\nRssAnon:\t 8 kB\nVmSwap:\t 2 kB\n";
    ProcDirectory table{Root(dir.string())};
    std::uint64_t footprint = 0;
    EXPECT_EQ(table.footprint(5, footprint), ProcRead::ok);
    EXPECT_EQ(footprint, 10 * 1024ULL);
    std::filesystem::remove_all(dir);
}

// Counted from the state letter after the last parenthesis, the times are items 12 and 13 and the
// start is item 20. Splitting the second case at its first parenthesis would give 0, 0, 0 instead
// of 11, 22, 33. A missing or non-numeric item rejects the whole line.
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
    // A hidden proc mounted elsewhere has no say; only the mount point /proc counts.
    EXPECT_FALSE(procHidesOtherUsers("25 1 0:21 / /mnt/proc rw - proc proc rw,hidepid=2\n" + plain));
    EXPECT_TRUE(procHidesOtherUsers(plain + hidden)); // the later mount covers the earlier one
    EXPECT_FALSE(procHidesOtherUsers(hidden + plain));
    EXPECT_FALSE(procHidesOtherUsers(""));
}

TEST(ProcDirectory, FeedsTheHelperBatchWithMendedNames) {
    ProcDirectory table{Root(listing)};
    helper::Batcher batcher(table);
    std::string out;
    ASSERT_TRUE(batcher.batch(1, out));
    // Cleared so that only the second batch is parsed.
    out.clear();
    ASSERT_TRUE(batcher.batch(2, out));
    auto batch = testing::BatchOutput::parse(out);
    EXPECT_TRUE(batch.whole) << out;
    // The newline in 300's name becomes a question mark, which keeps its record on one line.
    // Process 42 has no record, as its footprint can't be read. The first footprint is (4000 +
    // 100) * 1024 = 4198400.
    EXPECT_EQ(batch.memory, (std::vector<std::string>{"1 0 4198400 systemd", "300 0 524288 odd) (na?me",
                                                      "7 0 0 kworker/0:1-events"}));
}

} // namespace
} // namespace rumo::sys
