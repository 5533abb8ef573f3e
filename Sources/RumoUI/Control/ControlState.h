#pragma once
// What the control pop-up shows, as the app shell hands it in, and the process it may act on. Plain values
// compared field by field: the face rebuilds only when one of them differs from what it shows.

#include "RumoCore/Config/Config.h"
#include "RumoCore/LoginItem/LoginItemState.h"
#include "RumoCore/Model/ModuleID.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace rumo::ui {

struct ControlPanelState {
    Config config;                 // the settings as the pop-up shows them
    bool panelVisible = true;      // decides the Show/Hide disc
    std::set<ModuleID> unreadable; // shown modules the machine cannot read: dimmed
    std::string updateStatus;      // empty when there is nothing to report
    std::string updateAction;      // the updates menu's action item
    LoginItemState loginItem = LoginItemState::notInstalled;

    bool operator==(const ControlPanelState&) const = default;
};

// The process under the pointer when the pop-up was opened over a process row.
struct ControlProcessContext {
    std::string name;
    std::int32_t pid = 0;
    // Present: the localised reason it may not be ended; both End rows then do nothing.
    std::optional<std::string> refusal = std::nullopt;

    bool operator==(const ControlProcessContext&) const = default;
};

} // namespace rumo::ui
