#pragma once
// The kernel's memory-pressure level (1 normal, 2 warning, 4 critical) from the pressure-stall averages
// of proc/pressure/memory: the share of the last 10 s in which some task, or every task, waited on memory.
//   4 when full avg10 >= 10 % or some avg10 >= 50 %
//   2 when some avg10 >= 10 % or full avg10 >= 2 %
//   1 otherwise
// Stateless: each read looks at the averages alone.

#include "Platform/Root.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace rumo::sys {

struct PressureStall {
    double someAvg10 = 0;
    double fullAvg10 = 0;
};

// Nothing unless the "some" line carries avg10 (a missing "full" line reads as 0).
std::optional<PressureStall> parsePressureStall(std::string_view text);

std::int32_t pressureLevel(const PressureStall& stall);

// Nothing when the file is missing or unreadable (a kernel without PSI, or booted with psi=0).
std::optional<std::int32_t> memoryPressureLevel(const Root& root);

} // namespace rumo::sys
