/*
 * Builds a cluster's frequency table in kHz from cpufreq, and offers the lookups that go with it.
 * Listed frequencies come first, then those in the time statistics, and last an evenly stepped
 * range between the hardware limits. Tables come out ascending and distinct, within
 * maxTableEntries. Nothing is cached, so each call that takes a root reads sysfs again.
 */
#include "Platform/Host/CpuFrequencies.h"

#include "Platform/Text/TextScan.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <string_view>

namespace rumo::sys {

namespace {

constexpr std::uint32_t lowestKHz = 100'000;
constexpr std::uint32_t highestKHz = 10'000'000;
constexpr std::uint32_t stepKHz = 100'000;

std::string cpufreqPath(int cpu, std::string_view leaf) {
    return "sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/cpufreq/" + std::string(leaf);
}

// Whitespace-separated unsigned numbers; stops at the first word that is not one.
std::vector<std::uint64_t> numbers(std::string_view text) {
    std::vector<std::uint64_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
        std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) {
            ++i;
        }
        if (start == i) {
            break;
        }
        std::uint64_t value = 0;
        auto [end, ec] = std::from_chars(text.data() + start, text.data() + i, value);
        // Both checks are needed: from_chars accepts the front of "12ab", so the end must also be
        // the word's end. "800000 x 900000" gives only 800000.
        if (ec != std::errc() || end != text.data() + i) {
            break;
        }
        out.push_back(value);
    }
    return out;
}

bool usable(std::uint64_t khz) {
    return khz >= lowestKHz && khz <= highestKHz;
}

std::optional<std::uint32_t> readKHz(const Root& root, int cpu, std::string_view leaf) {
    auto value = root.readInteger(cpufreqPath(cpu, leaf));
    // Zero counts as unreadable, and the upper bound makes the cast to 32 bits lossless.
    if (!value || *value <= 0 || *value > highestKHz) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

std::vector<std::uint32_t> thin(const std::vector<std::uint32_t>& sorted) {
    if (sorted.size() <= maxTableEntries) {
        return sorted;
    }
    std::vector<std::uint32_t> out;
    const std::size_t last = sorted.size() - 1;
    for (std::size_t i = 0; i < maxTableEntries; ++i) {
        // Picks evenly spaced positions, rounded to the nearest, and always keeps the first and
        // last. If the limit were 5, nine entries would be cut to positions 0, 2, 4, 6 and 8.
        out.push_back(sorted[(i * last + (maxTableEntries - 1) / 2) / (maxTableEntries - 1)]);
    }
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

std::vector<std::uint32_t> clusterFrequencyTable(const Root& root, const std::vector<int>& cpus) {
    std::set<std::uint32_t> listed;
    for (int cpu : cpus) {
        std::vector<std::uint64_t> values;
        if (auto text = root.read(cpufreqPath(cpu, "scaling_available_frequencies"), 65536)) {
            values = numbers(*text);
        }
        // Decided per CPU, so one without a list can still add the frequencies from its
        // statistics.
        if (values.empty()) {
            if (auto rows = timeInState(root, cpu)) {
                for (const auto& row : *rows) {
                    values.push_back(row.first);
                }
            }
        }
        for (auto khz : values) {
            if (usable(khz)) {
                // The set merges the CPUs' values, removing duplicates and sorting them, which
                // thin relies on.
                listed.insert(static_cast<std::uint32_t>(khz));
            }
        }
    }
    if (!listed.empty()) {
        return thin({listed.begin(), listed.end()});
    }

    // Drivers that keep no list (intel_pstate, amd-pstate): steps over the hardware range.
    std::optional<std::uint32_t> low, high;
    for (int cpu : cpus) {
        auto lo = readKHz(root, cpu, "cpuinfo_min_freq");
        auto hi = readKHz(root, cpu, "cpuinfo_max_freq");
        if (lo && hi && *lo <= *hi) {
            // The range spans all the CPUs: 800,000 to 3,500,000 and 1,000,000 to 4,600,000 give
            // 800,000 to 4,600,000. low and high are set together, so testing low alone is enough
            // later.
            low = low ? std::min(*low, *lo) : *lo;
            high = high ? std::max(*high, *hi) : *hi;
        }
    }
    if (!low) {
        return {};
    }
    std::uint32_t start = std::max(*low, lowestKHz);
    if (*high < start) {
        return {};
    }
    std::uint32_t step = stepKHz;
    // The quotient plus 2 is the most entries the step can give: one for the start, one for the
    // top. From 800,000 to 4,650,000 in steps of 100,000 that is 38 + 2 = 40. The step widens
    // until this fits.
    while ((*high - start) / step + 2 > maxTableEntries) {
        step += stepKHz;
    }
    std::vector<std::uint32_t> table;
    for (std::uint32_t khz = start; khz < *high; khz += step) {
        table.push_back(khz);
    }
    // Added apart from the loop, which stops below it, so the top is exact and appears once even
    // when the steps do not land on it.
    table.push_back(*high);
    return table;
}

std::optional<std::vector<std::pair<std::uint32_t, std::uint64_t>>> timeInState(const Root& root, int cpu) {
    auto text = root.read(cpufreqPath(cpu, "stats/time_in_state"), 65536);
    if (!text) {
        return std::nullopt;
    }
    std::vector<std::pair<std::uint32_t, std::uint64_t>> rows;
    std::string_view rest = *text;
    while (!rest.empty()) {
        auto values = numbers(takeLine(rest));
        // A row is a frequency and a time, as in "1800000 4523"; other lines are dropped.
        // Frequencies below lowestKHz stay here, though the table leaves them out.
        if (values.size() == 2 && values[0] <= highestKHz) {
            rows.emplace_back(static_cast<std::uint32_t>(values[0]), values[1]);
        }
    }
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows;
}

std::optional<std::uint32_t> currentFrequency(const Root& root, int cpu) {
    if (auto khz = readKHz(root, cpu, "scaling_cur_freq")) {
        return khz;
    }
    return readKHz(root, cpu, "cpuinfo_cur_freq");
}

// On a tie the earlier entry wins: 1,100,000 between 1,000,000 and 1,200,000 gives index 0. An
// empty table also gives 0, so callers must check for that before indexing.
std::size_t nearestEntry(const std::vector<std::uint32_t>& table, std::uint32_t khz) {
    std::size_t best = 0;
    std::uint32_t distance = UINT32_MAX;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Subtracts the smaller from the larger, as an unsigned difference would wrap below zero.
        std::uint32_t d = table[i] > khz ? table[i] - khz : khz - table[i];
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

int tableIndexForLetter(char letter) {
    switch (letter) {
    case 'P':
        return 5;
    case 'E':
        return 1;
    case 'M':
        return 3;
    default:
        // Other capitals follow their place in the alphabet, from A at 10 to Z at 35, clear of the
        // three fixed indices. Any other character shares 10 with A.
        return 10 + (letter >= 'A' && letter <= 'Z' ? letter - 'A' : 0);
    }
}

} // namespace rumo::sys
