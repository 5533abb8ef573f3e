#pragma once
// One batch of the helper's line protocol: every process's CPU time since the previous batch and its
// memory footprint, the heaviest by CPU, then by memory.
//
//   rumo-helper 4 <nanoseconds since the previous batch, 0 in the first>
//   <pid> <CPU nanoseconds> <footprint bytes> <name>      up to 96 rows, heaviest CPU first
//   memory
//   <pid> <CPU nanoseconds> <footprint bytes> <name>      up to 96 rows, largest footprint first
//   <empty line>
//
// Only processes also read in the previous batch with the same start time have rows.

#include "Platform/Proc/ProcessTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rumo::helper {

inline constexpr int protocolVersion = 4;
inline constexpr std::size_t rowLimit = 96;
inline constexpr std::size_t processLimit = 8192;
// Every this many batches, every footprint is read again, whatever the stat lines show.
inline constexpr unsigned fullPassEvery = 15;

class Batcher {
public:
    // `fullPass`: how often every footprint is read; 1 reads them all in every batch.
    explicit Batcher(sys::ProcessTable& table, unsigned fullPass = fullPassEvery);

    // Appends the batch taken at `now` (monotonic nanoseconds) to `out`. False, with nothing appended,
    // when the processes could not be read (the listing, or a process for want of descriptors or memory):
    // an empty or partial batch would pass for the machine's.
    bool batch(std::uint64_t now, std::string& out);

private:
    // A process as a batch read it, kept small: with thousands of processes these lists are most of the
    // helper's memory. Its footprint is read again only when its stat line changed, or on a full pass.
    struct Entry {
        std::int32_t pid;
        std::uint32_t name; // where its name starts in names_ (this batch's only)
        std::uint64_t footprint;
        std::uint64_t cpuTime;
        std::uint64_t startTime;
        std::uint64_t minorFaults;
        std::uint64_t majorFaults;
        std::uint64_t residentPages;

        bool unchangedIn(const sys::ProcStat& now) const {
            return cpuTime == now.cpuTime && minorFaults == now.minorFaults &&
                   majorFaults == now.majorFaults && residentPages == now.residentPages;
        }
    };
    struct Row {
        std::int32_t pid;
        std::uint32_t entry; // in current_, in listing order: the last tie-break, so the sorts are stable
        std::uint64_t used;
        std::uint64_t footprint;
    };

    bool readProcesses(std::size_t count);
    void write(const Row& row, std::string& out);

    sys::ProcessTable& table_;
    std::unique_ptr<std::int32_t[]> pids_;
    std::vector<Entry> previous_; // ascending pids, as listed
    std::vector<Entry> current_;
    std::vector<Row> rows_;
    std::string names_; // this batch's names, each ending in a zero byte
    std::uint64_t previousTime_ = 0;
    bool hasPrevious_ = false;
    unsigned fullPass_;
    unsigned sinceFullPass_ = 0;
};

// Replaces control bytes, so that a name can neither start a line of its own nor end the batch early, and
// bidirectional controls, so that it draws as itself (zero-terminated, mended in place).
void cleanName(char* name);

} // namespace rumo::helper
