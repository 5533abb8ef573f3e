#pragma once
// The app's reading of one batch of rumo-helper's output, line by line: the versioned header (protocol 2
// and later), the "memory" switch (3 and later), and the older header-less list of cumulative CPU times.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo {

struct HelperRow {
    std::int32_t pid = 0;
    std::uint64_t cpu = 0; // nanoseconds in the interval, or cumulative from the older helper
    std::uint64_t memory = 0;
    std::string name;

    bool operator==(const HelperRow&) const = default;
};

struct HelperBatch {
    std::uint64_t elapsed = 0; // nanoseconds since the helper's previous batch; 0 in its first
    bool legacy = false;       // the header-less form
    int version = 1;
    std::vector<HelperRow> cpuRows;
    std::vector<HelperRow> memoryRows;
};

class HelperBatchReader {
public:
    // More rows than any helper prints; beyond it rows are dropped, so a runaway helper costs no memory.
    static constexpr std::size_t rowCap = 16384;

    // Takes one line without its line feed; true when it ended the batch (the empty line).
    bool take(std::string_view line);
    const HelperBatch& batch() const { return batch_; }

    // "pid cpu memory name": the name keeps its spaces; an empty one becomes "pid " and the id.
    static std::optional<HelperRow> row(std::string_view line);

private:
    HelperBatch batch_;
    bool first_ = true;
    bool memory_ = false;
};

} // namespace rumo
