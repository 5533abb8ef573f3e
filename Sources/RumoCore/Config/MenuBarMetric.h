#pragma once
// What one menu-bar figure shows, in the order the control panel lists them and the settings keep them.

#include "RumoCore/Format/Format.h"
#include "RumoCore/Model/ModuleID.h"
#include "RumoCore/Model/RawValue.h"
#include "RumoCore/Model/Snapshot.h"

#include <array>
#include <optional>

namespace rumo {

enum class MenuBarMetric { cpu, memory, gpu, download, upload, power };

template <>
inline constexpr auto rawValues<MenuBarMetric> =
    std::array{std::pair{MenuBarMetric::cpu, "cpu"},       std::pair{MenuBarMetric::memory, "memory"},
               std::pair{MenuBarMetric::gpu, "gpu"},       std::pair{MenuBarMetric::download, "download"},
               std::pair{MenuBarMetric::upload, "upload"}, std::pair{MenuBarMetric::power, "power"}};

// The module whose reading feeds the figure, so the menu bar samples only what it shows.
ModuleID moduleOf(MenuBarMetric metric);

// The figure from the one reading it needs; nothing when that reading is unavailable.
std::optional<Format::Quantity> figure(MenuBarMetric metric, const Snapshot& snapshot);

} // namespace rumo
