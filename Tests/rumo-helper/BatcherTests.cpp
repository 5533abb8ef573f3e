/*
 * These tests drive the Batcher over an in-memory process table and compare the text it writes,
 * mostly after BatchOutput has split it into header, CPU rows and memory rows. The usual course is
 * to fill the table, run one batch as the base, change the table and check the next batch, because
 * rows show what changed between two batches. The table counts footprint reads, which lets the
 * last tests tell a footprint taken from the cache from one read again.
 */
#include "rumo-helper/Batcher.h"

#include "rumo-helper/BatchOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

namespace rumo::helper {
namespace {

using testing::BatchOutput;

// An in-memory listing whose processes a test changes between batches.
class FakeTable final : public sys::ProcessTable {
public:
    // What the table answers for one pid. Each reading has its own status, so a test can make the
    // stat line succeed while the footprint fails.
    struct Process {
        sys::ProcStat stat;
        std::uint64_t footprint = 0;
        sys::ProcRead statRead = sys::ProcRead::ok;
        sys::ProcRead footprintRead = sys::ProcRead::ok;
    };
    std::map<std::int32_t, Process> processes;
    bool listable = true;
    int footprintReads = 0;

    // Replaces the whole entry when the pid is already there, which also puts both read statuses
    // back to ok. Adding a pid again with another start time is how the tests model a reused pid.
    void add(std::int32_t pid, std::uint64_t cpu, std::uint64_t footprint, const std::string& name = "p",
             std::uint64_t start = 1) {
        Process process;
        process.stat.cpuTime = cpu;
        process.stat.startTime = start;
        std::strncpy(process.stat.name, name.c_str(), sizeof process.stat.name - 1);
        // The ten extra pages keep the count above zero even for a tiny footprint: 8192 bytes give
        // 12 pages, 10 bytes give 10.
        process.stat.residentPages = footprint / 4096 + 10;
        process.footprint = footprint;
        processes[pid] = process;
    }

    // The map hands out pids in ascending order, and that is the listing order the tie cases below
    // expect. A full buffer ends the listing early and returns the capacity; an empty table
    // returns 0, while nullopt means the listing itself failed.
    std::optional<std::size_t> list(std::int32_t* pids, std::size_t capacity) override {
        if (!listable) {
            return std::nullopt;
        }
        std::size_t n = 0;
        for (const auto& entry : processes) {
            if (n == capacity) {
                break;
            }
            pids[n++] = entry.first;
        }
        return n;
    }
    sys::ProcRead stat(std::int32_t pid, sys::ProcStat& stat) override {
        auto found = processes.find(pid);
        if (found == processes.end()) {
            return sys::ProcRead::gone;
        }
        stat = found->second.stat;
        return found->second.statRead;
    }
    sys::ProcRead footprint(std::int32_t pid, std::uint64_t& bytes) override {
        // Counted before the lookup, so a read that finds no process or reports a failure counts
        // too.
        ++footprintReads;
        auto found = processes.find(pid);
        if (found == processes.end()) {
            return sys::ProcRead::gone;
        }
        bytes = found->second.footprint;
        return found->second.footprintRead;
    }
};

// Runs a batch that has to succeed and be complete. The checks don't stop the test, since a
// function that returns a value cannot use the ASSERT macros.
BatchOutput run(Batcher& batcher, std::uint64_t now) {
    std::string out;
    EXPECT_TRUE(batcher.batch(now, out));
    auto parsed = BatchOutput::parse(out);
    EXPECT_TRUE(parsed.whole) << out;
    return parsed;
}

TEST(Batcher, FirstBatchHasNoRowsAndSecondCarriesTheIntervalAndCpuUsed) {
    FakeTable table;
    table.add(10, 5'000'000, 4096, "idle");
    table.add(11, 1'000'000, 8192, "busy");
    Batcher batcher(table);

    std::string first;
    ASSERT_TRUE(batcher.batch(7'000'000'000, first));
    EXPECT_EQ(first, "rumo-helper 4 0\nmemory\n\n");

    // The CPU column is the difference between the two readings, 251000000 - 1000000 = 250000000,
    // and the header's interval is 8000000123 - 7000000000 = 1000000123.
    table.processes[11].stat.cpuTime += 250'000'000;
    auto second = run(batcher, 8'000'000'123);
    EXPECT_EQ(second.header, "rumo-helper 4 1000000123");
    EXPECT_EQ(second.cpu, (std::vector<std::string>{"11 250000000 8192 busy", "10 0 4096 idle"}));
    EXPECT_EQ(second.memory, (std::vector<std::string>{"11 250000000 8192 busy", "10 0 4096 idle"}));
}

TEST(Batcher, OnlyProcessesReadInThePreviousBatchAsTheSameInstanceHaveRows) {
    FakeTable table;
    table.add(1, 100, 10);         // steady
    table.add(2, 100, 10, "p", 5); // its pid will be reused by a later process
    table.add(3, 900, 10);         // its CPU counter will go backwards
    table.add(4, 100, 10);         // becomes unreadable
    table.add(6, 100, 10);         // its status becomes unreadable
    Batcher batcher(table);
    run(batcher, 1);

    // The CPU time rises from 100 to 200 as it would for a living process, so only the start time,
    // 5 against 6, shows that this is another instance.
    table.add(2, 200, 10, "p", 6);
    table.processes[3].stat.cpuTime = 800;
    table.processes[4].statRead = sys::ProcRead::gone;
    table.processes[6].stat.cpuTime = 200; // so that its status is read again
    table.processes[6].footprintRead = sys::ProcRead::gone;
    table.add(5, 100, 10); // new
    EXPECT_EQ(BatchOutput::pids(run(batcher, 2).cpu), (std::vector<std::int32_t>{1}));

    // The new readings are the base of the next batch; the unreadable processes were forgotten.
    table.processes[4].statRead = sys::ProcRead::ok;
    table.processes[6].footprintRead = sys::ProcRead::ok;
    // Pids 4 and 6 can be read again but have no base from the batch before, so they wait one more
    // batch. The others used no CPU and have equal footprints, which leaves them in listing order.
    EXPECT_EQ(BatchOutput::pids(run(batcher, 3).cpu), (std::vector<std::int32_t>{1, 2, 3, 5}));
}

TEST(Batcher, SortsByCpuThenFootprintAndByFootprintKeepingTheCpuOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> used; // (cpu used, footprint) for pids 1, 2, ...
        std::vector<std::int32_t> cpuOrder;
        std::vector<std::int32_t> memoryOrder;
    };
    // In the last case pids 1 to 4 used 1, 3, 2 and 0, so the CPU order is 2, 3, 1, 4. By
    // footprint pid 4 leads with 9, and the three that tie at 7 keep their CPU order 2, 3, 1.
    const Case cases[] = {
        {"distinct", {{10, 1}, {30, 2}, {20, 3}}, {2, 3, 1}, {3, 2, 1}},
        {"equal CPU: larger footprint first", {{10, 1}, {10, 3}, {10, 2}}, {2, 3, 1}, {2, 3, 1}},
        {"equal both: listing order", {{5, 5}, {5, 5}, {5, 5}}, {1, 2, 3}, {1, 2, 3}},
        {"equal footprint: CPU order", {{1, 7}, {3, 7}, {2, 7}, {0, 9}}, {2, 3, 1, 4}, {4, 2, 3, 1}},
    };
    for (const auto& c : cases) {
        FakeTable table;
        for (std::size_t i = 0; i < c.used.size(); ++i) {
            table.add(static_cast<std::int32_t>(i + 1), 0, c.used[i].second);
        }
        Batcher batcher(table);
        run(batcher, 1);
        for (std::size_t i = 0; i < c.used.size(); ++i) {
            // The counters started at 0, so the new value is exactly the CPU used in the second
            // batch.
            table.processes[static_cast<std::int32_t>(i + 1)].stat.cpuTime = c.used[i].first;
        }
        auto batch = run(batcher, 2);
        EXPECT_EQ(BatchOutput::pids(batch.cpu), c.cpuOrder) << c.what;
        EXPECT_EQ(BatchOutput::pids(batch.memory), c.memoryOrder) << c.what;
    }
}

TEST(Batcher, PrintsAtMostTheRowLimitOfEachList) {
    FakeTable table;
    for (std::int32_t pid = 1; pid <= 300; ++pid) {
        // CPU rises with the pid, footprint falls: the two lists differ completely.
        table.add(pid, 0, static_cast<std::uint64_t>(1000 - pid));
    }
    Batcher batcher(table);
    run(batcher, 1);
    for (auto& [pid, process] : table.processes) {
        process.stat.cpuTime = static_cast<std::uint64_t>(pid);
    }
    auto batch = run(batcher, 2);
    ASSERT_EQ(batch.cpu.size(), rowLimit);
    ASSERT_EQ(batch.memory.size(), rowLimit);
    EXPECT_EQ(BatchOutput::pids(batch.cpu).front(), 300);
    // With 96 rows the CPU list runs from pid 300 down to 205 and the memory list from 1 up to 96.
    // These ends are written out and must change along with the row limit.
    EXPECT_EQ(BatchOutput::pids(batch.cpu).back(), 205);
    EXPECT_EQ(BatchOutput::pids(batch.memory).front(), 1);
    EXPECT_EQ(BatchOutput::pids(batch.memory).back(), 96);
}

TEST(Batcher, NamesThatCouldBreakTheLineAreMended) {
    // The footprints fall from 50 to 10 so that the memory list comes out in pid order.
    FakeTable table;
    table.add(1, 0, 50, "");
    table.add(2, 0, 40, "two\nlines");
    // The literal is split because a hex escape takes in every hex digit after it, and the "e" of
    // "esc" would become part of \x7f.
    table.add(3, 0, 30,
              "tab\tcr\rdel\x7f"
              "esc\x1b");
    table.add(4, 0, 20, "with spaces and ünïcode");
    table.add(5, 0, 10, "\u202Egpj.exe"); // would draw as "exe.jpg"
    Batcher batcher(table);
    run(batcher, 1);
    auto batch = run(batcher, 2);
    EXPECT_EQ(batch.memory, (std::vector<std::string>{"1 0 50 ", "2 0 40 two?lines", "3 0 30 tab?cr?del?esc?",
                                                      "4 0 20 with spaces and ünïcode", "5 0 10 ?gpj.exe"}));
}

TEST(Batcher, AReaderThatCannotWorkFailsTheBatchInsteadOfLeavingRowsOut) {
    struct Case {
        const char* what;
        void (*spoil)(FakeTable&);
    };
    const Case cases[] = {
        {"the listing", [](FakeTable& t) { t.listable = false; }},
        {"a stat line", [](FakeTable& t) { t.processes[2].statRead = sys::ProcRead::failed; }},
        {"a status", [](FakeTable& t) { t.processes[3].footprintRead = sys::ProcRead::failed; }},
    };
    for (const auto& c : cases) {
        FakeTable table;
        table.add(1, 0, 10);
        table.add(2, 0, 10);
        table.add(3, 0, 10, "p", 7); // a new process, so its status is read
        Batcher batcher(table);
        run(batcher, 1);
        // The new start time makes the Batcher read this footprint again instead of using its
        // cached one; otherwise the spoiled status would go unnoticed. It must come before the
        // spoiling, since add puts the statuses back to ok.
        table.add(3, 0, 10, "p", 8);
        c.spoil(table);
        std::string out = "kept";
        EXPECT_FALSE(batcher.batch(2, out)) << c.what;
        // A failed batch must leave the caller's string as it was, with no partial output.
        EXPECT_EQ(out, "kept") << c.what;
    }
}

// The kernel's rule the cache relies on: a footprint changes only together with the CPU time, the fault
// counts or the resident pages of the stat line.
void changeLikeTheKernel(FakeTable& table, std::mt19937& random, std::int32_t& nextPid) {
    // Collected first and erased after the loop, because erasing the current entry would
    // invalidate the iterator the loop is using.
    std::vector<std::int32_t> ended;
    for (auto& [pid, process] : table.processes) {
        auto& stat = process.stat;
        // Five of the sixteen outcomes can change a process, so most stay asleep in each round and
        // the cache has something to save.
        switch (random() % 16) {
        case 0:
            stat.cpuTime += random() % 5'000'000;
            break;
        case 1:
            stat.minorFaults += 1 + random() % 50;
            process.footprint += 4096 * (random() % 50);
            break;
        case 2:
            stat.majorFaults += 1;
            process.footprint += 4096;
            break;
        case 3:
            // Both values are unsigned, so the guard keeps them from wrapping below zero.
            if (process.footprint >= 8192 && stat.residentPages > 0) {
                --stat.residentPages;
                process.footprint -= 8192; // reclaimed or swapped out, without a fault
            }
            break;
        case 4:
            if (random() % 3 == 0) {
                ended.push_back(pid);
            }
            break;
        default:
            break; // asleep
        }
    }
    for (auto pid : ended) {
        table.processes.erase(pid);
    }
    if (random() % 3 == 0) {
        table.add(nextPid++, random() % 1000, 4096 * (random() % 100), "new", random());
    }
    if (random() % 4 == 0 && !table.processes.empty()) {
        // A pid reused by another process, whose stat line may well look like the old one's.
        auto pid = std::next(table.processes.begin(), random() % table.processes.size())->first;
        auto old = table.processes[pid];
        // The footprint is one page larger, so a value kept from the earlier instance would show
        // up as a different row.
        table.add(pid, old.stat.cpuTime, old.footprint + 4096, "reused", old.stat.startTime + 1);
    }
}

TEST(Batcher, ACachedBatchGivesTheRowsOfAFullRead) {
    FakeTable table;
    std::mt19937 random(11);
    std::int32_t nextPid = 1;
    for (; nextPid <= 300; ++nextPid) {
        table.add(nextPid, random() % 1'000'000, 4096 * (random() % 1000), "p" + std::to_string(nextPid));
    }
    Batcher cached(table);
    // A full pass on every batch makes this one read all footprints each time, as the reference
    // for the cached one.
    Batcher full(table, 1);
    for (int i = 0; i < 60; ++i) {
        std::string fromCache, fromFull;
        table.footprintReads = 0;
        ASSERT_TRUE(cached.batch(static_cast<std::uint64_t>(i) * 1'000'000'000, fromCache));
        // Taken before the reference batch runs, as both share the table's counter.
        const int cachedReads = table.footprintReads;
        ASSERT_TRUE(full.batch(static_cast<std::uint64_t>(i) * 1'000'000'000, fromFull));
        ASSERT_EQ(fromCache, fromFull) << "batch " << i;
        // Batches 0, 15, 30 and 45 are exempt from the bound; a full pass falling on any other
        // batch would break it.
        if (i % 15 != 0) {
            EXPECT_LT(cachedReads, static_cast<int>(table.processes.size()) / 2) << "batch " << i;
        }
        // Changed only after both have run, so that they compare the same table.
        changeLikeTheKernel(table, random, nextPid);
    }
}

TEST(Batcher, ReadsEveryFootprintAgainOnEachFullPass) {
    FakeTable table;
    table.add(1, 0, 4096);
    table.add(2, 0, 4096);
    Batcher batcher(table);
    run(batcher, 0);
    // Memory that left without a trace in the stat line (none the kernel makes, but the pass bounds it).
    table.processes[1].footprint = 8192;
    std::vector<int> reads;
    std::vector<std::string> firstRows;
    // Two whole periods, to show that the full pass comes round again and not just once.
    for (unsigned i = 1; i <= 2 * fullPassEvery; ++i) {
        table.footprintReads = 0;
        auto batch = run(batcher, i);
        reads.push_back(table.footprintReads);
        firstRows.push_back(batch.memory.front());
    }
    for (unsigned i = 1; i <= 2 * fullPassEvery; ++i) {
        // Between full passes nothing is read and pid 1 still shows 4096. The pass reads both
        // footprints, and from then on its row shows 8192.
        EXPECT_EQ(reads[i - 1], i % fullPassEvery == 0 ? 2 : 0) << "batch " << i;
        EXPECT_EQ(firstRows[i - 1], i < fullPassEvery ? "1 0 4096 p" : "1 0 8192 p") << "batch " << i;
    }
}

} // namespace
} // namespace rumo::helper
