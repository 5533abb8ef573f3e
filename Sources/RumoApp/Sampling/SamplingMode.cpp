/*
 * Decides what to sample in two steps: visibility gives a mode, then the mode and the settings
 * give a module list. The functions keep no state, so the same arguments give the same answer.
 */
#include "RumoApp/Sampling/SamplingMode.h"

#include <algorithm>

namespace rumo::app {

SamplingMode chooseSamplingMode(const Visibility& visibility) {
    if (visibility.shown && visibility.inView) {
        return SamplingMode::full;
    }
    // A panel that is shown but out of view is treated like a hidden one.
    return visibility.statusItem ? SamplingMode::menuBarOnly : SamplingMode::off;
}

std::vector<ModuleID> menuBarModules(const Config& config, bool statusItem) {
    std::vector<ModuleID> modules;
    if (!statusItem) {
        return modules;
    }
    // Looping over modules instead of metrics keeps module order and adds a module once even when
    // two metrics belong to it.
    for (ModuleID module : allCases<ModuleID>()) {
        const bool wanted = std::any_of(config.menuBarShows.begin(), config.menuBarShows.end(),
                                        [&](MenuBarMetric metric) { return moduleOf(metric) == module; });
        if (wanted) {
            modules.push_back(module);
        }
    }
    return modules;
}

std::vector<ModuleID> samplingModules(SamplingMode mode, const Config& config, bool statusItem) {
    switch (mode) {
    case SamplingMode::off:
        return {};
    case SamplingMode::menuBarOnly:
        return menuBarModules(config, statusItem);
    case SamplingMode::full:
        break;
    }
    // With A and B shown and B and C needed by the menu bar, the result is A, B, C.
    std::vector<ModuleID> modules = config.shown();
    for (ModuleID module : menuBarModules(config, statusItem)) {
        if (std::find(modules.begin(), modules.end(), module) == modules.end()) {
            modules.push_back(module);
        }
    }
    return modules;
}

} // namespace rumo::app
