#pragma once
// The list of menu-bar readings as the delegate keeps it: one per metric of the settings' menuBarShows, in
// order, and the every-second-snapshot update of all of them.

#include "RumoApp/StatusItem/StatusReading.h"
#include "RumoCore/Model/Snapshot.h"

#include <vector>

namespace rumo::app {

struct StatusFigures {
    StatusFigures() = delete;

    // New readings, one per metric, in order.
    static std::vector<StatusReading> readings(const std::vector<MenuBarMetric>& metrics);
    // Whether the readings are for exactly these metrics, in this order (then they and their rooms stay).
    static bool sameMetrics(const std::vector<StatusReading>& readings,
                            const std::vector<MenuBarMetric>& metrics);
    // Every reading takes its figure from the whole snapshot; true when any of them asks for a redraw.
    static bool take(std::vector<StatusReading>& readings, const Snapshot& snapshot, double now);
};

} // namespace rumo::app
