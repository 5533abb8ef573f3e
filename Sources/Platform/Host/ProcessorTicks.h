#pragma once
// Per-CPU tick counters from proc/stat in the kernel order user, system, idle, nice:
// user = user, system = system + irq + softirq + steal, idle = idle + iowait, nice = nice
// (guest time is already inside user and nice).

#include "Platform/Root.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace rumo::sys {

class ProcessorTicks {
public:
    using Counters = std::array<std::uint64_t, 4>;

    // One entry per CPU id, up to the highest id proc/stat or the present list names; a CPU without a line
    // (offline) reads zeros. A slot never goes below what this reader saw before: iowait can go backwards,
    // and a falling idle count would read as a busy core. Nothing when proc/stat is unreadable or lists no
    // CPU.
    std::optional<std::vector<Counters>> read(const Root& root);
    // The same, each counter cut to 32 bits as the tick interface hands them out.
    std::optional<std::vector<std::array<std::uint32_t, 4>>> read32(const Root& root);

private:
    std::vector<Counters> seen_;
};

} // namespace rumo::sys
