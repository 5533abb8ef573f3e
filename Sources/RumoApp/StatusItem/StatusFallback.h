#pragma once
// Where no StatusNotifierWatcher runs, the status item falls back to another way into the bar; the
// production one is Qt's tray icon (XEmbed), tests bring their own.

#include "RumoApp/StatusItem/StatusLook.h"

#include <QColor>
#include <QPoint>

#include <functional>
#include <memory>

namespace rumo::app {

class StatusFallback {
public:
    struct Click {
        bool secondary = false;
        QPoint at; // the bottom-left corner of the icon on the screen
    };

    virtual ~StatusFallback() = default;
    virtual void show(const StatusLook& look, const QColor& ink) = 0;

    std::function<void(Click)> onClick;
};

// QSystemTrayIcon, with the picture at 1x and at the screens' scale and the accessibility label as its
// tooltip. Such trays square their icons, so this shows the figures mostly through the tooltip.
std::unique_ptr<StatusFallback> makeTrayIconFallback();

} // namespace rumo::app
