/*
 * Keeps one status item in step with the settings and feeds it the figures of incoming snapshots.
 * Settings decide whether the item and its readings exist, snapshots fill those readings, and both
 * paths draw only when something on screen has to change.
 */
#include "RumoApp/StatusItem/StatusItemController.h"

#include "RumoApp/StatusItem/StatusFigures.h"
#include "RumoApp/StatusItem/StatusLayout.h"

namespace rumo::app {

StatusItemController::StatusItemController(QDBusConnection bus, std::optional<StatusItem::Parts> parts,
                                           Hooks hooks)
    : bus_(std::move(bus))
    , parts_(std::move(parts))
    , hooks_(std::move(hooks)) {}

void StatusItemController::update(const Config& config) {
    if (!config.menuBar) {
        item.reset();
        readings.clear();
        return;
    }
    if (!item) {
        StatusItem::Parts parts;
        if (parts_) {
            parts = *parts_;
        } else {
            parts.bus = bus_;
            parts.layout = StatusLayout::running(bus_);
        }
        item = std::make_unique<StatusItem>(std::move(parts));
        item->onActivate = [this] { hooks_.activated(); };
        item->onContextMenu = [this](ui::Point at) { hooks_.menu(at); };
    }
    // An item made while the readings still match is not drawn here; the next take draws it, as it
    // has no picture yet.
    if (StatusFigures::sameMetrics(readings, config.menuBarShows)) {
        return;
    }
    readings = StatusFigures::readings(config.menuBarShows);
    draw();
}

void StatusItemController::take(const Snapshot& snapshot) {
    if (readings.empty()) {
        return;
    }
    bool redraw = !item || !item->hasPicture();
    // With |= the readings take the snapshot even when a redraw is already due; || would skip
    // them.
    redraw |= StatusFigures::take(readings, snapshot, uptimeSeconds());
    if (redraw) {
        draw();
    }
}

void StatusItemController::draw() {
    drawStatusItem(item.get(), readings);
}

} // namespace rumo::app
