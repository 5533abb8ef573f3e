#pragma once
// The six modules, in their fixed order (allCases<ModuleID>()).

#include "RumoCore/Model/RawValue.h"

#include <algorithm>
#include <array>

namespace rumo {

enum class ModuleID { cpu, memory, network, processes, gpu, power };

template <>
inline constexpr auto rawValues<ModuleID> =
    std::array{std::pair{ModuleID::cpu, "cpu"},         std::pair{ModuleID::memory, "memory"},
               std::pair{ModuleID::network, "network"}, std::pair{ModuleID::processes, "processes"},
               std::pair{ModuleID::gpu, "gpu"},         std::pair{ModuleID::power, "power"}};

// The modules the user stacks and orders in the panel.
inline constexpr std::array stackedModules{ModuleID::cpu, ModuleID::memory, ModuleID::network,
                                           ModuleID::processes};
// The readings that join the panel unless the user hides them.
inline constexpr std::array addedModules{ModuleID::gpu, ModuleID::power};

constexpr bool isStacked(ModuleID module) {
    return std::find(stackedModules.begin(), stackedModules.end(), module) != stackedModules.end();
}

} // namespace rumo
