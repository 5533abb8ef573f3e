#pragma once
// The status item as the settings ask for it: made and removed with menuBar, its readings one per metric of
// menuBarShows, drawn again when the figures change, and its clicks handed on. Main thread.

#include "RumoApp/StatusItem/StatusItem.h"
#include "RumoApp/StatusItem/StatusReading.h"
#include "RumoCore/Config/Config.h"
#include "RumoCore/Model/Snapshot.h"

#include <QDBusConnection>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rumo::app {

class StatusItemController {
public:
    struct Hooks {
        // The primary click.
        std::function<void()> activated;
        // The secondary or Control click, at the point the pop-up opens.
        std::function<void(ui::Point at)> menu;
    };

    // The item goes on `bus`, in the layout the tray wants, unless `parts` (a test's) say otherwise.
    StatusItemController(QDBusConnection bus, std::optional<StatusItem::Parts> parts, Hooks hooks);

    // Makes or removes the item as menuBar says; new readings only when menuBarShows changed.
    void update(const Config& config);
    // The figures from a snapshot, drawn again when they changed or the item has no picture yet.
    void take(const Snapshot& snapshot);
    void draw();
    void remove() { item.reset(); }

    std::unique_ptr<StatusItem> item;
    std::vector<StatusReading> readings;

private:
    QDBusConnection bus_;
    std::optional<StatusItem::Parts> parts_;
    Hooks hooks_;
};

} // namespace rumo::app
