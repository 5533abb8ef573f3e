#pragma once
// Snapshots as a panel receives them every second, for the benchmarks that build or paint scenes: one live
// sample of this machine, then copies whose figures move the way a second of readings moves them (core
// usages and frequencies, memory, rates, process figures, watts).

#include "RumoSensors/Sampler/SystemSampler.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace rumo::benchmarks {

inline double moved(double value, int step, double by) {
    return value * (1 + by * static_cast<double>(step % 7 - 3));
}

// Without a process list (the helper is not beside the benchmark) the demonstration list stands in, so the
// process rows are built as the panel builds them.
inline std::vector<Snapshot> liveSnapshots(int count) {
    rumo::SystemSampler sampler;
    sampler.sampleNow();
    Snapshot live = sampler.sampleNow(); // the second has rates
    if (!live.processes.hasValue()) {
        std::printf("no process list (%s): the demonstration list stands in\n",
                    live.processes.reason().value_or("").c_str());
        live.processes = Snapshot::sample(8, 4, 24).processes;
    }
    std::vector<Snapshot> snapshots;
    for (int i = 0; i < count; ++i) {
        Snapshot snapshot = live;
        if (const rumo::CPUSample* cpu = live.cpu.valuePtr()) {
            rumo::CPUSample changed = *cpu;
            for (std::size_t k = 0; k < changed.cores.size(); ++k) {
                rumo::CoreSample& core = changed.cores[k];
                core.usage = std::fmod(
                    core.usage + 0.037 * static_cast<double>(i + 1) * static_cast<double>(k + 1), 1.0);
                if (const double* mhz = core.frequencyMHz.valuePtr()) {
                    core.frequencyMHz = rumo::Reading<double>::of(moved(*mhz, i + static_cast<int>(k), 0.05));
                }
            }
            snapshot.cpu = rumo::Reading<rumo::CPUSample>::of(changed);
        }
        if (const rumo::MemorySample* memory = live.memory.valuePtr()) {
            rumo::MemorySample changed = *memory;
            changed.used = std::min(changed.total, changed.used + static_cast<std::uint64_t>(i) * 50'000'000);
            snapshot.memory = rumo::Reading<rumo::MemorySample>::of(changed);
        }
        if (const rumo::NetworkSample* network = live.network.valuePtr()) {
            snapshot.network =
                rumo::Reading<rumo::NetworkSample>::of({moved(network->downBytesPerSecond + 1000, i, 0.3),
                                                        moved(network->upBytesPerSecond + 1000, i, 0.2)});
        }
        if (const rumo::ProcessList* processes = live.processes.valuePtr()) {
            rumo::ProcessList changed = *processes;
            // One factor for every process, so the lists keep their order.
            for (auto* list : {&changed.top, &changed.byMemory}) {
                for (rumo::ProcessSample& process : *list) {
                    process.cpuPercent = moved(process.cpuPercent, i, 0.1);
                    process.memoryBytes =
                        static_cast<std::uint64_t>(moved(static_cast<double>(process.memoryBytes), i, 0.02));
                }
            }
            snapshot.processes = rumo::Reading<rumo::ProcessList>::of(std::move(changed));
        }
        if (const rumo::PowerSample* power = live.power.valuePtr()) {
            rumo::PowerSample changed = *power;
            changed.systemWatts = moved(changed.systemWatts, i, 0.04);
            snapshot.power = rumo::Reading<rumo::PowerSample>::of(changed);
        }
        snapshots.push_back(std::move(snapshot));
    }
    return snapshots;
}

// The snapshots' times a second apart, as the ranking sees samples at the 1 s interval.
inline void secondApart(std::vector<Snapshot>& snapshots) {
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        snapshots[i].time = std::chrono::system_clock::time_point(
            std::chrono::seconds(1'700'000'000 + static_cast<std::int64_t>(i)));
    }
}

} // namespace rumo::benchmarks
