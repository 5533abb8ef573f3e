// Which layout the status item takes for the tray that runs.
#include "RumoApp/StatusItem/StatusLayout.h"

#include <gtest/gtest.h>

using rumo::app::StatusItem;
using rumo::app::StatusLayout;

TEST(StatusLayout, SquaresWhereXfcePanelHoldsTheWatcherOrWhereXfceRunsWithoutOneYet) {
    using L = StatusItem::Layout;
    const struct {
        const char* desktops;
        const char* watcher;
        L layout;
    } cases[] = {
        // The panel's plugin wrapper, and a panel with the plugin built in.
        {"",
         "/usr/lib/x86_64-linux-gnu/xfce4/panel/wrapper-2.0 /usr/lib/x86_64-linux-gnu/xfce4/panel/plugins/"
         "libsystray.so 6 16777223 systray Status Tray",
         L::squarePerFigure},
        {"GNOME", "xfce4-panel --disable-wm-check", L::squarePerFigure},
        // Another host decides, whatever the session's name.
        {"XFCE", "/usr/bin/gnome-shell", L::strip},
        {"KDE", "/usr/bin/plasmashell", L::strip},
        // No watcher yet (the panel starts after the app): the session's names tell.
        {"XFCE", "", L::squarePerFigure},
        {"ubuntu:xfce", "", L::squarePerFigure},
        {"X-Cinnamon", "", L::strip},
        {"XFCEX:NOTXFCE", "", L::strip},
        {"", "", L::strip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.desktops) + " / " + c.watcher);
        EXPECT_EQ(StatusLayout::forHost(c.desktops, c.watcher), c.layout);
    }
}
