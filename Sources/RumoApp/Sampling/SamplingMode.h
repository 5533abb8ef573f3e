#pragma once
// How much the app samples: nothing, the menu-bar figures' readings alone, or everything the panel shows
// as well. The choice follows what is on screen; the module list follows the settings.

#include "RumoCore/Config/Config.h"
#include "RumoCore/Model/ModuleID.h"
#include "RumoCore/Model/RawValue.h"

#include <vector>

namespace rumo::app {

enum class SamplingMode { off, menuBarOnly, full };

// What decides the mode: the panel shown, the panel in view (exposed, not minimised, not covered, on the
// current desktop), and whether a status item exists.
struct Visibility {
    bool shown = false;
    bool inView = false;
    bool statusItem = false;
    bool operator==(const Visibility&) const = default;
};

// full when the panel is shown and in view; else menuBarOnly with a status item; else off.
SamplingMode chooseSamplingMode(const Visibility& visibility);

// The modules the menu-bar figures need, each once, in module order; none without a status item.
std::vector<ModuleID> menuBarModules(const Config& config, bool statusItem);

// What the sampler is asked for: in full mode the shown modules in panel order, then the menu bar's others;
// in menuBarOnly mode the menu bar's alone; nothing when off.
std::vector<ModuleID> samplingModules(SamplingMode mode, const Config& config, bool statusItem);

} // namespace rumo::app

namespace rumo {
// The mode's text in the log.
template <>
inline constexpr auto rawValues<app::SamplingMode> =
    std::array{std::pair{app::SamplingMode::off, "off"},
               std::pair{app::SamplingMode::menuBarOnly, "menuBarOnly"},
               std::pair{app::SamplingMode::full, "full"}};
} // namespace rumo
