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

class Batcher {
public:
    explicit Batcher(sys::ProcessTable& table);

    // Appends the batch taken at `now` (monotonic nanoseconds) to `out`.
    void batch(std::uint64_t now, std::string& out);

private:
    struct Usage {
        std::int32_t pid;
        std::uint64_t start;
        std::uint64_t ticks;
    };
    struct Row {
        std::int32_t pid;
        std::uint32_t order; // place in the listing: the last tie-break, so the sorts are stable
        std::uint64_t used;
        std::uint64_t footprint;
    };

    void write(const Row& row, std::string& out);

    sys::ProcessTable& table_;
    std::unique_ptr<std::int32_t[]> pids_;
    std::vector<Usage> previous_; // ascending pids, as listed
    std::vector<Usage> current_;
    std::vector<Row> rows_;
    std::uint64_t previousTime_ = 0;
    bool hasPrevious_ = false;
    char name_[sys::ProcessTable::nameSize] = {};
};

// Replaces control bytes, so that a name can neither start a line of its own nor end the batch early.
void cleanName(char* name);

} // namespace rumo::helper
