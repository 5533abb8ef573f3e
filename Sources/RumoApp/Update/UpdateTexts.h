#pragma once
// The control panel's update row in the current language: the status line ("Version 1.2.0 · up to date")
// and the action's title ("Install 1.3.0" or "Check Now").

#include "RumoApp/Update/UpdaterState.h"
#include "RumoCore/Update/AppVersion.h"

#include <optional>
#include <string>

namespace rumo::app {

struct UpdateTexts {
    UpdateTexts() = delete;

    static std::string status(const std::optional<AppVersion>& current, const UpdaterState& state);
    static std::string action(const UpdaterState& state, bool canInstall);
};

} // namespace rumo::app
