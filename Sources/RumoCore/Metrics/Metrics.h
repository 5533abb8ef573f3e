#pragma once
// Counter arithmetic: two readings of a counter become a usage fraction, a rate or a CPU percentage, or no
// answer when the counters do not allow a sane one.

#include <cstdint>
#include <optional>
#include <span>

namespace rumo::Metrics {

// Busy fraction 0...1 between two readings of one processor's ticks [user, system, idle, nice]; nice counts
// as busy. Nothing unless both hold 4 counters, every (wrapping) delta is at most 1e9 ticks and some tick
// passed.
std::optional<double> usage(std::span<const std::uint32_t> previous, std::span<const std::uint32_t> current);

// Units per second; nothing when `seconds` is not positive or the counter went down (it was reset).
std::optional<double> rate(std::uint64_t previous, std::uint64_t current, double seconds);

// Percent of one core (400 = four cores busy); nothing when `seconds` is not positive or the total went down.
std::optional<double> cpuPercent(std::uint64_t previousNanoseconds, std::uint64_t currentNanoseconds,
                                 double seconds);

} // namespace rumo::Metrics
