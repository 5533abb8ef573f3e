// The status item as the settings ask for it, its figures from every second snapshot, and its clicks.
#include "RumoApp/App/AppDelegate.h"

#include "RumoApp/StatusItem/StatusFigures.h"
#include "RumoApp/StatusItem/StatusLayout.h"

namespace rumo::app {

void AppDelegate::updateStatusItem() {
    const Config& config = model.config();
    if (!config.menuBar) {
        statusItem.reset();
        statusReadings.clear();
        return;
    }
    if (!statusItem) {
        StatusItem::Parts parts;
        if (statusItemParts_) {
            parts = *statusItemParts_;
        } else {
            parts.bus = bus_;
            parts.layout = StatusLayout::running(bus_);
        }
        statusItem = std::make_unique<StatusItem>(std::move(parts));
        statusItem->onActivate = [this] { statusItemActivated(); };
        statusItem->onContextMenu = [this](ui::Point at) { statusItemMenu(at); };
    }
    if (StatusFigures::sameMetrics(statusReadings, config.menuBarShows)) {
        return;
    }
    statusReadings = StatusFigures::readings(config.menuBarShows);
    drawStatusItem();
}

void AppDelegate::setStatusFigures(const Snapshot& snapshot) {
    bool redraw = !statusItem || !statusItem->hasPicture();
    redraw |= StatusFigures::take(statusReadings, snapshot, uptimeSeconds());
    if (redraw) {
        drawStatusItem();
    }
}

void AppDelegate::drawStatusItem() {
    app::drawStatusItem(statusItem.get(), statusReadings);
}

void AppDelegate::statusItemActivated() {
    // Uncovered and on this desktop, the panel goes; covered or away, it comes forward instead.
    if (panel && panel->isVisible() && observer && observer->inView()) {
        hidePanel();
    } else {
        showPanel();
    }
}

void AppDelegate::statusItemMenu(ui::Point at) {
    showControl(at, std::nullopt);
}

} // namespace rumo::app
