/*
 * Turns a Paint into a light and dark colour pair for one style. color() returns fixed colours
 * directly, takes performance, efficiency and GPU from the palette table, blends core groups
 * through coreColor() and mix(), and recurses into faded paints. The appearance is not consulted:
 * both halves are computed and the choice is left to drawing.
 */
#include "RumoUI/Theme/PanelStyle.h"

#include "RumoCore/Model/Clamp.h"

#include <algorithm>
#include <cmath>

namespace rumo::ui {

namespace {

constexpr double fadedAlpha = 0.45;

DynamicColor opaque(PanelStyle::ColorPair pair) {
    return PanelStyle::dynamic(pair.light, pair.dark, 1, 1);
}

} // namespace

const PanelStyle::PaletteColors& PanelStyle::colors(PaletteID palette) {
    // A palette value past the table's end gets the last row instead of reading out of bounds.
    return paletteTable[std::min(static_cast<std::size_t>(palette), paletteTable.size() - 1)];
}

DynamicColor PanelStyle::color(const Paint& paint) const {
    switch (paint.kind()) {
    case Paint::Kind::core:
        return coreColor(paint.group(), paint.of());
    case Paint::Kind::faded:
        // withAlpha replaces the alpha and does not multiply it, so a fade within a fade is still
        // 0.45.
        return color(paint.inner()).withAlpha(fadedAlpha);
    case Paint::Kind::ink:
        return inkColor;
    case Paint::Kind::secondary:
        return secondaryColor;
    case Paint::Kind::track:
        return trackColor;
    case Paint::Kind::badge:
        return badgeColor;
    case Paint::Kind::performance:
        return opaque(colors(palette).performance);
    case Paint::Kind::efficiency:
        return opaque(colors(palette).efficiency);
    case Paint::Kind::gpu:
        return opaque(colors(palette).gpu);
    case Paint::Kind::normal:
        return normalColor;
    case Paint::Kind::warning:
        return warningColor;
    case Paint::Kind::critical:
        return criticalColor;
    }
    return inkColor;
}

DynamicColor PanelStyle::coreColor(int group, int of) const {
    double t = 0;
    // Dividing by of - 1 puts the first group at pure performance and the last at pure efficiency:
    // for three groups t is 0, 0.5 and 1. A lone group keeps t at 0, which also avoids dividing by
    // zero.
    if (of >= 2) {
        t = static_cast<double>(std::clamp(group, 0, of - 1)) / (of - 1);
    }
    const PaletteColors& table = colors(palette);
    return dynamic(mix(table.performance.light, table.efficiency.light, t),
                   mix(table.performance.dark, table.efficiency.dark, t), 1, 1);
}

std::uint32_t PanelStyle::mix(std::uint32_t a, std::uint32_t b, double t) {
    if (std::isnan(t)) {
        t = 0;
    }
    std::uint32_t result = 0;
    for (int shift : {16, 8, 0}) {
        double ca = (a >> shift) & 0xFF;
        double cb = (b >> shift) & 0xFF;
        // An equal pair stays put even for an infinite t (where t * 0 is not a number).
        double channel = ca == cb ? ca : clampedCountingNaNAsZero(std::round(ca + t * (cb - ca)), 0, 255);
        result |= static_cast<std::uint32_t>(channel) << shift;
    }
    return result;
}

} // namespace rumo::ui
