// The sentences a hover chip shows for a reading. Each has three forms: the reading in the current language,
// the reading's own English reason when it is unavailable, and "no reading yet" without a snapshot.
#include "RumoUI/Scene/SceneBuilder.h"

#include "RumoCore/Format/Format.h"
#include "RumoUI/Strings/Strings.h"

namespace rumo::ui {

std::string SceneBuilder::cpuHover() const {
    if (const CPUSample* cpu = cpuSample()) {
        return Strings::pick("CPU usage", "处理器总占用") + " " + Format::percent(cpu->usage()) + "%";
    }
    return reasonOf(&Snapshot::cpu);
}

std::string SceneBuilder::gpuHover() const {
    if (const GPUSample* gpu = gpuSample()) {
        const PowerSample* power = powerSample();
        const double* watts = power ? power->gpuWatts.valuePtr() : nullptr;
        return Strings::gpu(*gpu, watts ? std::optional(*watts) : std::nullopt);
    }
    return reasonOf(&Snapshot::gpu);
}

std::string SceneBuilder::powerHover() const {
    if (const PowerSample* power = powerSample()) {
        return Strings::power(*power, snapshot->productName);
    }
    return reasonOf(&Snapshot::power);
}

std::string SceneBuilder::temperatureHover() const {
    const CPUSample* cpu = cpuSample();
    if (cpu == nullptr) {
        return reasonOf(&Snapshot::cpu);
    }
    if (const Temperature* temperature = cpu->temperature.valuePtr()) {
        return Strings::temperature(*temperature);
    }
    return cpu->temperature.reason().value_or("");
}

std::string SceneBuilder::memoryHover() const {
    const MemorySample* memory = memorySample();
    if (memory == nullptr) {
        // The memory readouts say nothing before the first snapshot.
        return snapshot ? reasonOf(&Snapshot::memory) : std::string();
    }
    std::string text = Strings::pick("Memory used", "内存已用") + " " + Format::gigabytes(memory->used) +
                       " / " + Format::gigabytesCompact(memory->total) + " GB";
    if (const PressureLevel* level = memory->pressure.valuePtr()) {
        text += " · " + Strings::pick("pressure", "压力") + " " + Strings::pressure(*level);
    }
    return text;
}

} // namespace rumo::ui
