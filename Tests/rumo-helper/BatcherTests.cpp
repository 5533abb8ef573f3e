#include "rumo-helper/Batcher.h"

#include "rumo-helper/BatchOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace rumo::helper {
namespace {

using testing::BatchOutput;

// An in-memory listing whose processes a test changes between batches.
class FakeTable final : public sys::ProcessTable {
public:
    struct Process {
        sys::ProcUsage usage;
        std::string name;
        bool readable = true;
    };
    std::map<std::int32_t, Process> processes;
    int nameCalls = 0;

    void add(std::int32_t pid, std::uint64_t cpu, std::uint64_t footprint, std::string name = "p",
             std::uint64_t start = 1) {
        processes[pid] = Process{{cpu, start, footprint}, std::move(name)};
    }

    std::size_t list(std::int32_t* pids, std::size_t capacity) override {
        std::size_t n = 0;
        for (const auto& entry : processes) {
            if (n == capacity) {
                break;
            }
            pids[n++] = entry.first;
        }
        return n;
    }
    bool usage(std::int32_t pid, sys::ProcUsage& usage) override {
        auto found = processes.find(pid);
        if (found == processes.end() || !found->second.readable) {
            return false;
        }
        usage = found->second.usage;
        return true;
    }
    void name(std::int32_t pid, char (&buffer)[nameSize]) override {
        ++nameCalls;
        buffer[0] = 0;
        if (auto found = processes.find(pid); found != processes.end()) {
            std::strncpy(buffer, found->second.name.c_str(), nameSize - 1);
            buffer[nameSize - 1] = 0;
        }
    }
};

BatchOutput run(Batcher& batcher, std::uint64_t now) {
    std::string out;
    batcher.batch(now, out);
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
    batcher.batch(7'000'000'000, first);
    EXPECT_EQ(first, "rumo-helper 4 0\nmemory\n\n");

    table.processes[11].usage.cpuTime += 250'000'000;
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
    Batcher batcher(table);
    run(batcher, 1);

    table.add(2, 200, 10, "p", 6);
    table.processes[3].usage.cpuTime = 800;
    table.processes[4].readable = false;
    table.add(5, 100, 10); // new
    EXPECT_EQ(BatchOutput::pids(run(batcher, 2).cpu), (std::vector<std::int32_t>{1}));

    // The new readings are the base of the next batch; the unreadable process was forgotten.
    table.processes[4].readable = true;
    EXPECT_EQ(BatchOutput::pids(run(batcher, 3).cpu), (std::vector<std::int32_t>{1, 2, 3, 5}));
}

TEST(Batcher, SortsByCpuThenFootprintAndByFootprintKeepingTheCpuOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> used; // (cpu used, footprint) for pids 1, 2, ...
        std::vector<std::int32_t> cpuOrder;
        std::vector<std::int32_t> memoryOrder;
    };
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
            table.processes[static_cast<std::int32_t>(i + 1)].usage.cpuTime = c.used[i].first;
        }
        auto batch = run(batcher, 2);
        EXPECT_EQ(BatchOutput::pids(batch.cpu), c.cpuOrder) << c.what;
        EXPECT_EQ(BatchOutput::pids(batch.memory), c.memoryOrder) << c.what;
    }
}

TEST(Batcher, PrintsAtMostTheRowLimitOfEachListAndNamesOnlyThose) {
    FakeTable table;
    for (std::int32_t pid = 1; pid <= 300; ++pid) {
        // CPU rises with the pid, footprint falls: the two lists differ completely.
        table.add(pid, 0, static_cast<std::uint64_t>(1000 - pid));
    }
    Batcher batcher(table);
    run(batcher, 1);
    for (auto& [pid, process] : table.processes) {
        process.usage.cpuTime = static_cast<std::uint64_t>(pid);
    }
    table.nameCalls = 0;
    auto batch = run(batcher, 2);
    ASSERT_EQ(batch.cpu.size(), rowLimit);
    ASSERT_EQ(batch.memory.size(), rowLimit);
    EXPECT_EQ(BatchOutput::pids(batch.cpu).front(), 300);
    EXPECT_EQ(BatchOutput::pids(batch.cpu).back(), 205);
    EXPECT_EQ(BatchOutput::pids(batch.memory).front(), 1);
    EXPECT_EQ(BatchOutput::pids(batch.memory).back(), 96);
    EXPECT_EQ(table.nameCalls, 2 * static_cast<int>(rowLimit));
}

TEST(Batcher, NamesThatCouldBreakTheLineAreMended) {
    FakeTable table;
    table.add(1, 0, 50, "");
    table.add(2, 0, 40, "two\nlines");
    table.add(3, 0, 30,
              "tab\tcr\rdel\x7f"
              "esc\x1b");
    table.add(4, 0, 20, "with spaces and ünïcode");
    Batcher batcher(table);
    run(batcher, 1);
    auto batch = run(batcher, 2);
    EXPECT_EQ(batch.memory, (std::vector<std::string>{"1 0 50 ", "2 0 40 two?lines", "3 0 30 tab?cr?del?esc?",
                                                      "4 0 20 with spaces and ünïcode"}));
}

} // namespace
} // namespace rumo::helper
