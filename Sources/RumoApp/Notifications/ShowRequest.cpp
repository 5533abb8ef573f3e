/*
 * Words the line by whether a path came with the request, then hands it to the log.
 */
#include "RumoApp/Notifications/ShowRequest.h"

namespace rumo::app {

std::string_view ShowRequest::panelWord(bool panelShown) {
    return panelShown ? "shown" : "hidden";
}

std::string ShowRequest::text(const std::optional<QString>& from, std::string_view ownBundle,
                              bool panelShown) {
    std::string line;
    // Only nullopt means the command; an empty path still counts as a second copy. From "/a", with
    // own bundle "/b" and a hidden panel, the line ends "started from /a; this one runs from /b,
    // panel was hidden".
    if (from) {
        line = "show: asked by a second copy started from " + from->toStdString() + "; this one runs from ";
        line += ownBundle;
        line += ", panel was ";
    } else {
        line = "show: asked by the rumo command, panel was ";
    }
    line += panelWord(panelShown);
    return line;
}

void ShowRequest::log(const sys::Log& log, const std::optional<QString>& from, std::string_view ownBundle,
                      bool panelShown) {
    log.info(text(from, ownBundle, panelShown));
}

} // namespace rumo::app
