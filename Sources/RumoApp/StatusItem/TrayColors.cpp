/*
 * Infers whether the bar is light or dark from the colour its icons should have: the raw property
 * values become a foreground colour, and its brightness picks the opposite scheme. Nothing is
 * cached, so a later call sees a changed tray.
 */
#include "RumoApp/StatusItem/TrayColors.h"

#include "RumoUI/X11/Selections.h"

#include <algorithm>
#include <vector>

namespace rumo::app {

std::optional<QColor> TrayColors::foreground(std::span<const std::uint32_t> values) {
    if (values.size() < 3) {
        return std::nullopt;
    }
    // Values come as 32 bits but a channel holds 16; a bare cast would turn 0x10000 into 0.
    auto channel = [](std::uint32_t value) {
        return static_cast<quint16>(std::min<std::uint32_t>(value, 0xFFFF));
    };
    return QColor::fromRgba64(channel(values[0]), channel(values[1]), channel(values[2]));
}

ui::ColorScheme TrayColors::barOf(const QColor& foreground) {
    // Brightness by the sRGB weights, on the encoded values: text brighter than mid-grey sits on a dark bar.
    const double brightness =
        0.2126 * foreground.redF() + 0.7152 * foreground.greenF() + 0.0722 * foreground.blueF();
    // Pure green scores 0.7152, a dark bar; pure red scores 0.2126, a light one.
    return brightness > 0.5 ? ui::ColorScheme::dark : ui::ColorScheme::light;
}

std::optional<ui::ColorScheme> TrayColors::bar() {
    const std::vector<std::uint32_t> values = x11::trayColors();
    const std::optional<QColor> foregroundColor = foreground(values);
    if (!foregroundColor) {
        return std::nullopt;
    }
    return barOf(*foregroundColor);
}

} // namespace rumo::app
