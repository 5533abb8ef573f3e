/*
 * Builds cumulative idle and per-frequency times for each CPU from tick counts and cpufreq
 * statistics. The constructor fixes the set of cores, their names and their tables; discovery only
 * lists them. Each sample reads the ticks once, moves every requested core forward by the interval
 * since its last reading, and copies its running totals into the channel. The bases for the next
 * interval live in the core itself, so all subscriptions share them and get the same running
 * totals.
 */
#include "Platform/IOReport/LinuxCpuStates.h"

#include "Platform/Host/CpuFrequencies.h"
#include "Platform/Host/CpuLayout.h"

#include <algorithm>

namespace rumo::sys {

namespace {
// Busy nanoseconds times a weight can pass 64 bits.
__extension__ typedef unsigned __int128 Wide;
} // namespace

LinuxCpuStates::LinuxCpuStates(Root root, long ticksPerSecond)
    : root_(std::move(root))
    , nanosecondsPerTick_(ticksPerSecond > 0 ? 1'000'000'000LL / ticksPerSecond : 10'000'000LL) {
    const auto cpus = readCpuLayout(root_);
    std::map<char, std::vector<std::uint32_t>> tables;
    std::map<char, int> seen;
    for (const auto& cpu : cpus) {
        if (!cpu.letter) {
            continue;
        }
        // The table is built once per letter and kept even when empty, so a letter without
        // frequencies is not looked up again for each CPU.
        auto table = tables.find(cpu.letter);
        if (table == tables.end()) {
            table = tables.emplace(cpu.letter, clusterFrequencyTable(root_, cpusOfLetter(cpus, cpu.letter)))
                        .first;
        }
        // Skipping here keeps every stored table non-empty, which nearestEntry requires later.
        if (table->second.empty()) {
            continue;
        }
        Core core;
        core.cpu = cpu.id;
        core.name = std::string(1, cpu.letter) + "CPU" + std::to_string(seen[cpu.letter]++);
        core.table = table->second;
        // Slot 0 is idle, so table entry j is found at j + 1.
        core.residency.assign(core.table.size() + 1, 0);
        cores_.push_back(std::move(core));
    }
}

std::vector<IOReportChannel> LinuxCpuStates::channels(std::string_view g, std::optional<std::string_view> s) {
    std::vector<IOReportChannel> out;
    if (g != group || (s && *s != subgroup)) {
        return out;
    }
    for (const auto& core : cores_) {
        IOReportChannel channel;
        channel.group = std::string(group);
        channel.subgroup = std::string(subgroup);
        channel.name = core.name;
        out.push_back(std::move(channel));
    }
    return out;
}

bool LinuxCpuStates::sample(std::vector<IOReportChannel*>& channels, std::size_t) {
    auto ticks = ticks_.read(root_);
    if (!ticks) {
        return false;
    }
    for (auto* channel : channels) {
        auto core = std::find_if(cores_.begin(), cores_.end(),
                                 [&](const Core& c) { return c.name == channel->name; });
        if (core == cores_.end()) {
            return false;
        }
        // A core beyond the tick list is not advanced and reports its totals unchanged.
        if (static_cast<std::size_t>(core->cpu) < ticks->size()) {
            advance(*core, (*ticks)[core->cpu]);
        }
        channel->states.clear();
        channel->states.push_back({"IDLE", core->residency[0]});
        for (std::size_t j = 0; j < core->table.size(); ++j) {
            channel->states.push_back({"F" + std::to_string(core->table[j]), core->residency[j + 1]});
        }
    }
    return true;
}

void LinuxCpuStates::advance(Core& core, const ProcessorTicks::Counters& ticks) {
    const std::uint64_t total = ticks[0] + ticks[1] + ticks[2] + ticks[3];
    const std::uint64_t idle = ticks[2];
    std::map<std::uint32_t, std::uint64_t> timeInState;
    if (auto rows = rumo::sys::timeInState(root_, core.cpu)) {
        timeInState.insert(rows->begin(), rows->end());
    }
    // The first reading only sets the bases. The ticks counted since boot are not credited, so
    // residencies start at zero.
    if (!core.started) {
        core.started = true;
        core.total = total;
        core.idle = idle;
        core.timeInState = std::move(timeInState);
        return;
    }

    // The tick reader never goes back, so neither difference is negative.
    const std::uint64_t passed = total - core.total;
    const std::uint64_t rested = std::min(idle - core.idle, passed);
    const std::uint64_t busy = passed - rested;

    std::vector<std::uint64_t> weight(core.table.size(), 0);
    std::uint64_t weights = 0;
    for (const auto& [khz, time] : timeInState) {
        auto before = core.timeInState.find(khz);
        // A row that just appeared has no base, and a row that went down was reset: neither counts.
        std::uint64_t gained =
            before == core.timeInState.end() || time < before->second ? 0 : time - before->second;
        // Added, not assigned: in a thinned table several driver frequencies can fall on the same
        // entry.
        weight[nearestEntry(core.table, khz)] += gained;
        weights += gained;
    }

    if (weights == 0 && busy > 0) {
        auto current = currentFrequency(root_, core.cpu);
        if (!current) {
            // No way to tell where the busy time went: credit nothing for this interval.
            core.total = total;
            core.idle = idle;
            core.timeInState = std::move(timeInState);
            return;
        }
        // A single weight of 1 out of 1 hands the whole busy time to this entry.
        weight[nearestEntry(core.table, *current)] = 1;
        weights = 1;
    }

    const auto ns = static_cast<Wide>(nanosecondsPerTick_);
    core.residency[0] += static_cast<long long>(rested * ns);
    // Cumulative shares, so the parts add up to exactly the busy time.
    Wide sum = 0;
    Wide given = 0;
    // With no weights there was no busy time either, and the test also keeps the division below
    // from dividing by zero.
    for (std::size_t j = 0; j < weight.size() && weights > 0; ++j) {
        sum += weight[j];
        // Three equal weights over 10,000,000 ns reach 3,333,333, 6,666,666 and 10,000,000, so the
        // parts are 3,333,333, 3,333,333 and 3,333,334. Rounding each share on its own would lose
        // 1 ns.
        Wide upTo = busy * ns * sum / weights;
        core.residency[j + 1] += static_cast<long long>(upTo - given);
        given = upTo;
    }

    core.total = total;
    core.idle = idle;
    core.timeInState = std::move(timeInState);
}

} // namespace rumo::sys
