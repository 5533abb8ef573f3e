#pragma once
// What the control pop-up's state and its opening take from the panel's snapshot: the shown modules the
// machine cannot read, and the process row a right click named. Pure.

#include "RumoCore/Config/Config.h"
#include "RumoCore/Model/ModuleID.h"
#include "RumoCore/Model/Snapshot.h"

#include <optional>
#include <set>
#include <string>

namespace rumo::app {

// Network, GPU and power when shown and unavailable in the snapshot; the other modules always read, and
// without a snapshot nothing counts as unreadable yet.
std::set<ModuleID> unreadableModules(const Config& config, const std::optional<Snapshot>& snapshot);

// The first row with that key in the CPU list, then in the memory list; none without an available list.
std::optional<ProcessSample> processRow(const std::optional<Snapshot>& snapshot, const std::string& key);

} // namespace rumo::app
