#pragma once
// The lifecycle log's line for a show request: from a second copy (with the path it was started from) or
// from the command line (no path).

#include "Platform/Log/Log.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace rumo::app {

struct ShowRequest {
    ShowRequest() = delete;

    // "shown" or "hidden".
    static std::string_view panelWord(bool panelShown);
    static std::string text(const std::optional<QString>& from, std::string_view ownBundle, bool panelShown);
    // Writes the line at info level; the bus's text is made single-line by the log.
    static void log(const sys::Log& log, const std::optional<QString>& from, std::string_view ownBundle,
                    bool panelShown);
};

} // namespace rumo::app
