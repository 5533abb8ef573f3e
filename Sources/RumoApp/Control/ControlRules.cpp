/*
 * Two lookups in a snapshot that may be absent: which shown modules have no value, and which
 * process row carries a key. Both only read their arguments.
 */
#include "RumoApp/Control/ControlRules.h"

#include <algorithm>

namespace rumo::app {

std::set<ModuleID> unreadableModules(const Config& config, const std::optional<Snapshot>& snapshot) {
    std::set<ModuleID> unreadable;
    if (!snapshot) {
        return unreadable;
    }
    const std::vector<ModuleID> shown = config.shown();
    auto check = [&](ModuleID module, bool readable) {
        // Both conditions count: a GPU without a value is reported when the settings show it and
        // passed over when they hide it.
        if (!readable && std::find(shown.begin(), shown.end(), module) != shown.end()) {
            unreadable.insert(module);
        }
    };
    check(ModuleID::network, snapshot->network.hasValue());
    check(ModuleID::gpu, snapshot->gpu.hasValue());
    check(ModuleID::power, snapshot->power.hasValue());
    return unreadable;
}

std::optional<ProcessSample> processRow(const std::optional<Snapshot>& snapshot, const std::string& key) {
    const ProcessList* list = snapshot ? snapshot->processes.valuePtr() : nullptr;
    if (!list) {
        return std::nullopt;
    }
    // A process in both lists is taken from top, and the row is copied out rather than pointed to.
    for (const auto* rows : {&list->top, &list->byMemory}) {
        auto found = std::find_if(rows->begin(), rows->end(),
                                  [&](const ProcessSample& sample) { return sample.id() == key; });
        if (found != rows->end()) {
            return *found;
        }
    }
    return std::nullopt;
}

} // namespace rumo::app
