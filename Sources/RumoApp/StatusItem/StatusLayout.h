#pragma once
// Which layout of the status item suits the tray that runs: one square per figure where the host is
// xfce4-panel (it fits every item into a square, where the strip of figures shrinks past reading), the
// strip everywhere else. Asked once, when the item is made.

#include "RumoApp/StatusItem/StatusItem.h"

#include <QDBusConnection>

#include <string_view>

namespace rumo::app {

struct StatusLayout {
    StatusLayout() = delete;

    // From the session's desktop names (XDG_CURRENT_DESKTOP, colon-separated) and the command line of the
    // program that holds the StatusNotifierWatcher's name (arguments joined by spaces; empty when none).
    static StatusItem::Layout forHost(std::string_view desktops, std::string_view watcherCommand);
    // The same for this session: its environment and the watcher on `bus` now.
    static StatusItem::Layout running(const QDBusConnection& bus);
    // The command line of the watcher's owner on `bus`; empty without one.
    static std::string watcherCommand(const QDBusConnection& bus);
};

} // namespace rumo::app
