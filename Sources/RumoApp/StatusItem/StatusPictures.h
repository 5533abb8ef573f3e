#pragma once
// The status item's pictures: the strip of the look's entries, 22 points high (the bar's thickness), in the
// bar's ink (black on a light bar, white on a dark one: no tray tints a picture itself).

#include "RumoApp/StatusItem/StatusLook.h"

#include <QColor>
#include <QImage>

#include <optional>

namespace rumo::app {

struct StatusPictures {
    StatusPictures() = delete;

    static constexpr double barHeight = 22;

    // The largest backing scale among the screens; 2 without any.
    static double screenScale();
    // The colour for pictures in the bar: from the bar's own scheme where the X tray says it, else from
    // the application's appearance.
    static QColor ink();
    static std::optional<QImage> draw(const StatusLook& look, double scale, const QColor& ink);
};

} // namespace rumo::app
