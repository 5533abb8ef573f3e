#pragma once
// One sampling tick: a reading per module, each a value or the reason it is missing.

#include "RumoCore/Model/CPU.h"
#include "RumoCore/Model/GPU.h"
#include "RumoCore/Model/MachineKind.h"
#include "RumoCore/Model/Memory.h"
#include "RumoCore/Model/ModuleID.h"
#include "RumoCore/Model/Network.h"
#include "RumoCore/Model/Power.h"
#include "RumoCore/Model/Process.h"
#include "RumoCore/Model/Reading.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace rumo {

struct Snapshot {
    std::chrono::system_clock::time_point time; // wall clock; encoded as seconds since 1970
    Reading<CPUSample> cpu;
    Reading<MemorySample> memory;
    Reading<NetworkSample> network;
    Reading<ProcessList> processes;
    Reading<GPUSample> gpu;
    Reading<PowerSample> power;
    std::optional<std::string> productName = std::nullopt; // the machine's model name

    // A copy with every module not in the list unavailable: "module is turned off".
    Snapshot limited(const std::vector<ModuleID>& modules) const;
    // The kind told from productName; nothing when absent or not recognised.
    std::optional<MachineKind> machineKind() const;

    // The fixed demonstration snapshot. The first form uses the groups [performance, efficiency],
    // leaving out a count that is not above 0. Negative counts throw std::invalid_argument.
    static Snapshot sample(int performance, int efficiency, int processes);
    static Snapshot sample(const std::vector<int>& groups, int processes);

    bool operator==(const Snapshot&) const = default;
};

inline constexpr const char* moduleTurnedOff = "module is turned off";

} // namespace rumo

template <> struct nlohmann::adl_serializer<rumo::Snapshot> {
    static void to_json(json& j, const rumo::Snapshot& snapshot);
    static rumo::Snapshot from_json(const json& j);
};
