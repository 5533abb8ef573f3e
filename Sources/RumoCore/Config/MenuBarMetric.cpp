/*
 * Two switches connect a menu-bar metric to its data: one names the module to sample, the other
 * turns that module's reading in a snapshot into a formatted quantity. They have to stay in step,
 * because the second can only show a reading that the first caused to be taken, so a new metric
 * needs a case in both.
 */
#include "RumoCore/Config/MenuBarMetric.h"

#include "RumoCore/Model/Clamp.h"

namespace rumo {

ModuleID moduleOf(MenuBarMetric metric) {
    switch (metric) {
    case MenuBarMetric::cpu:
        return ModuleID::cpu;
    case MenuBarMetric::memory:
        return ModuleID::memory;
    case MenuBarMetric::gpu:
        return ModuleID::gpu;
    case MenuBarMetric::download:
    case MenuBarMetric::upload:
        return ModuleID::network;
    case MenuBarMetric::power:
        return ModuleID::power;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn about a forgotten case.
    return ModuleID::cpu;
}

std::optional<Format::Quantity> figure(MenuBarMetric metric, const Snapshot& snapshot) {
    switch (metric) {
    case MenuBarMetric::cpu:
        if (const CPUSample* cpu = snapshot.cpu.valuePtr()) {
            return Format::share(clampedToUnit(cpu->usage()));
        }
        break;
    case MenuBarMetric::memory:
        if (const MemorySample* memory = snapshot.memory.valuePtr()) {
            return Format::share(clampedToUnit(memory->usedFraction()));
        }
        break;
    case MenuBarMetric::gpu:
        if (const GPUSample* gpu = snapshot.gpu.valuePtr()) {
            return Format::share(clampedToUnit(gpu->usage));
        }
        break;
    case MenuBarMetric::download:
    case MenuBarMetric::upload:
        if (const NetworkSample* network = snapshot.network.valuePtr()) {
            // Both directions come from one network reading, so the metric itself picks which rate
            // to format.
            return Format::compactRate(metric == MenuBarMetric::download ? network->downBytesPerSecond
                                                                         : network->upBytesPerSecond);
        }
        break;
    case MenuBarMetric::power:
        if (const PowerSample* power = snapshot.power.valuePtr()) {
            return Format::compactWatts(power->systemWatts);
        }
        break;
    }
    return std::nullopt;
}

} // namespace rumo
