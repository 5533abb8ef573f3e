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

    // One figure in a square of the bar's thickness, for hosts that draw every item as a square icon: the
    // metric's icon on top and the figure under it, its font made smaller until it fits.
    static constexpr double squareIcon = 9;
    static constexpr double squareNumber = 10; // the largest number font; the unit is 0.8 of it
    static constexpr double squareSmallest = 6;
    static std::optional<QImage> square(const ui::MenuBarPicture::Entry& entry, double scale,
                                        const QColor& ink);
    // The number font the square uses for that figure.
    static double squareNumberSize(const std::optional<Format::Quantity>& figure);
};

} // namespace rumo::app
