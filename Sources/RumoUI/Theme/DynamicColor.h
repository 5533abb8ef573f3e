#pragma once
// Colours as the theme writes them (0xRRGGBB and an alpha), and the light/dark pair that becomes a QColor
// only when it is drawn, under the appearance of that moment.

#include "RumoUI/Theme/Appearance.h"

#include <QColor>

#include <cstdint>

namespace rumo::ui {

// A 24-bit sRGB value and an alpha from 0 to 1.
struct ColorValue {
    std::uint32_t rgb = 0; // red in bits 16 to 23, green 8 to 15, blue 0 to 7; higher bits are ignored
    double alpha = 1;

    // Each channel / 255; an alpha outside 0...1 is clamped, not a number counts as 0.
    QColor qColor() const;

    bool operator==(const ColorValue&) const = default;
};

// One value for the light appearance and one for the dark.
struct DynamicColor {
    ColorValue light;
    ColorValue dark;

    const ColorValue& value(ColorScheme scheme) const { return scheme == ColorScheme::dark ? dark : light; }
    QColor resolved(ColorScheme scheme) const { return value(scheme).qColor(); }
    // Under the application's appearance at this moment, so a kept colour follows a switch of appearance.
    QColor resolved() const { return resolved(Appearance::current()); }

    // Both values with this alpha.
    DynamicColor withAlpha(double alpha) const { return {{light.rgb, alpha}, {dark.rgb, alpha}}; }

    bool operator==(const DynamicColor&) const = default;
};

} // namespace rumo::ui
