/*
 * Decides how much room a menu-bar figure keeps as its width changes, and tells the caller when a
 * redraw is due.
 */
#include "RumoApp/StatusItem/StatusReading.h"

#include "RumoUI/MenuBar/MenuBarPicture.h"

namespace rumo::app {

StatusReading::StatusReading(MenuBarMetric metric_)
    : metric(metric_)
    , room(ui::MenuBarPicture::figureWidth(std::nullopt)) {}

bool StatusReading::take(const std::optional<Format::Quantity>& newFigure, bool isReading, double now) {
    const double needed = ui::MenuBarPicture::figureWidth(newFigure);
    double newRoom = room;
    // An equal width also restarts the minute. Without a reading the room may narrow at once, and
    // neverUsed lets the next narrower figure do so too.
    if (needed >= room || !isReading) {
        // A wider figure takes more room at once.
        roomUsed = isReading ? now : neverUsed;
        roomNeeded = 0;
        newRoom = needed;
        roomFigure = newFigure;
    } else {
        if (needed > roomNeeded) {
            roomNeeded = needed;
            neededFigure = newFigure;
        }
        // Room 40 set at 100 s, then widths 30 at 120, 34 at 140 and 28 at 161: 61 s have passed,
        // so the room becomes 34, not 28.
        if (now - roomUsed > shrinkDelay) {
            roomUsed = now;
            newRoom = roomNeeded;
            roomFigure = neededFigure;
            roomNeeded = 0;
        }
    }
    if (newFigure == figure && newRoom == room) {
        return false;
    }
    figure = newFigure;
    room = newRoom;
    return true;
}

double uptimeSeconds(const sys::Clock& clock) {
    return static_cast<double>(clock.now()) / 1e9;
}

} // namespace rumo::app
