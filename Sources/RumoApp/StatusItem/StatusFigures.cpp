/*
 * Updates the readings from each snapshot and turns them into the look that is drawn. In a full
 * look the entries, labels and guides run parallel to the readings, so one index picks the same
 * figure from each list, which is how a single square gets its part.
 */
#include "RumoApp/StatusItem/StatusFigures.h"

#include "RumoApp/StatusItem/StatusLook.h"
#include "RumoApp/StatusItem/StatusTexts.h"

#include <algorithm>

namespace rumo::app {

std::vector<StatusReading> StatusFigures::readings(const std::vector<MenuBarMetric>& metrics) {
    std::vector<StatusReading> out;
    out.reserve(metrics.size());
    for (MenuBarMetric metric : metrics) {
        out.emplace_back(metric);
    }
    return out;
}

bool StatusFigures::sameMetrics(const std::vector<StatusReading>& readings,
                                const std::vector<MenuBarMetric>& metrics) {
    // Given both ends, equal compares the lengths too, so an added or removed metric counts as a
    // difference.
    return std::equal(
        readings.begin(), readings.end(), metrics.begin(), metrics.end(),
        [](const StatusReading& reading, MenuBarMetric metric) { return reading.metric == metric; });
}

bool StatusFigures::take(std::vector<StatusReading>& readings, const Snapshot& snapshot, double now) {
    bool redraw = false;
    for (StatusReading& reading : readings) {
        // No early return on the first true: the remaining readings must still take their figures.
        if (reading.take(figure(reading.metric, snapshot), true, now)) {
            redraw = true;
        }
    }
    return redraw;
}

StatusLook StatusLook::of(const std::vector<StatusReading>& readings) {
    StatusLook look;
    for (const StatusReading& reading : readings) {
        look.entries.push_back({reading.metric, reading.figure, reading.room});
        look.labels.push_back(StatusTexts::label(reading.metric, reading.figure));
        look.guides.push_back(StatusTexts::guide(reading.metric, reading.roomFigure));
    }
    look.label = StatusTexts::label(readings);
    look.guide = StatusTexts::guide(readings);
    look.accessibility = StatusTexts::accessibility(readings);
    return look;
}

StatusLook StatusLook::figure(std::size_t index) const {
    StatusLook one;
    one.accessibility = accessibility;
    // An empty look still has one square, which asks for index 0; it gets a look with only the
    // accessibility text.
    if (index < entries.size() && index < labels.size() && index < guides.size()) {
        one.entries = {entries[index]};
        one.label = labels[index];
        one.guide = guides[index];
        one.labels = {labels[index]};
        one.guides = {guides[index]};
    }
    return one;
}

} // namespace rumo::app
