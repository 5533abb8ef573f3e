#pragma once
// cpufreq as the frequency tables and state residencies expect it: one table per cluster letter, in kHz,
// ascending, and each CPU's time per frequency.

#include "Platform/Root.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace rumo::sys {

inline constexpr std::size_t maxTableEntries = 64;

// The table of a cluster: the union of its CPUs' scaling_available_frequencies (else the first column of
// stats/time_in_state), deduplicated and ascending, entries below 100 MHz or above 10 GHz dropped. With no
// list, 100 MHz steps from cpuinfo_min_freq to cpuinfo_max_freq. At most 64 entries, thinned evenly (the
// lowest and highest kept). Empty without cpufreq.
std::vector<std::uint32_t> clusterFrequencyTable(const Root& root, const std::vector<int>& cpus);

// Rows of stats/time_in_state: (kHz, time in clock ticks). Nothing when the driver keeps no stats.
std::optional<std::vector<std::pair<std::uint32_t, std::uint64_t>>> timeInState(const Root& root, int cpu);

// scaling_cur_freq in kHz, else cpuinfo_cur_freq.
std::optional<std::uint32_t> currentFrequency(const Root& root, int cpu);

// Position of the table entry closest to `khz` (the lower one on a tie); the table must not be empty.
std::size_t nearestEntry(const std::vector<std::uint32_t>& table, std::uint32_t khz);

// The N of voltage-states<N>-sram for a letter: P 5, E 1, M 3, any other letter 10 and above.
int tableIndexForLetter(char letter);

} // namespace rumo::sys
