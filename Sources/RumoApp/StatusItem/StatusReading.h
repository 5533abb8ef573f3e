#pragma once
// One menu-bar figure and the width reserved for it. The reserved room grows at once when a wider figure
// comes, and shrinks at most once a minute, to the widest figure of that minute, so the bar does not jitter
// as digits change. The same rule keeps the text a label host reserves its width by (the guide). Pure: the
// caller passes the time.

#include "Platform/Clock.h"
#include "RumoCore/Config/MenuBarMetric.h"
#include "RumoCore/Format/Format.h"

#include <optional>

namespace rumo::app {

struct StatusReading {
    static constexpr double shrinkDelay = 60; // seconds between two narrowings
    // So a new reading may narrow at its first narrower figure.
    static constexpr double neverUsed = -60;

    explicit StatusReading(MenuBarMetric metric);

    MenuBarMetric metric;
    std::optional<Format::Quantity> figure; // none before the first reading and while it is unavailable
    double room;                            // points reserved for the figure
    double roomUsed = neverUsed;            // up-time in seconds when room last changed
    double roomNeeded = 0;                  // the widest figure since then that fitted in room
    // The figure the room was taken for, and the widest since: a label host's guide is written from the
    // first, so the label's reserved width follows the same rule.
    std::optional<Format::Quantity> roomFigure;
    std::optional<Format::Quantity> neededFigure;

    // Stores a figure and updates the reserved room; true when the item must be drawn again.
    bool take(const std::optional<Format::Quantity>& figure, bool isReading, double now);
};

// The system's up-time in seconds as the readings count it: monotonic, stopping in suspend.
double uptimeSeconds(const sys::Clock& clock = sys::MonotonicClock::shared());

} // namespace rumo::app
