#pragma once
// One rendering's style (scale, palette, motion, interval) and every colour the panel and its pop-ups draw.
// Scenes name colours by Paint; views turn a Paint into a DynamicColor here and resolve it when they draw.

#include "RumoCore/Config/PaletteID.h"
#include "RumoUI/Theme/DynamicColor.h"
#include "RumoUI/Theme/Paint.h"

#include <array>
#include <cstdint>

namespace rumo::ui {

struct PanelStyle {
    double scale = 1;                   // multiplier of every size in a scene
    PaletteID palette = PaletteID::sea; // the performance, efficiency and GPU colours
    bool motion = true;                 // animations allowed
    double interval = 1;                // sampling interval in seconds; sets animation lengths

    bool operator==(const PanelStyle&) const = default;

    // A light and a dark 0xRRGGBB, both at alpha 1.
    struct ColorPair {
        std::uint32_t light;
        std::uint32_t dark;
    };
    struct PaletteColors {
        ColorPair performance;
        ColorPair efficiency;
        ColorPair gpu;
    };
    // Indexed by PaletteID.
    static const std::array<PaletteColors, 3> paletteTable;
    static const PaletteColors& colors(PaletteID palette);

    // The colours that are not Paints, and those the plain Paints stand for.
    static const DynamicColor inkColor, secondaryColor, trackColor, coreTrackColor, badgeColor,
        toggleInkColor, cardColor, cardEdgeColor, normalColor, warningColor, criticalColor, chipColor,
        chipTextColor, controlColor, controlDiscColor, controlDiscHoverColor;

    // The colour of a paint in this style's palette; a faded paint is its colour at alpha 0.45.
    DynamicColor color(const Paint& paint) const;
    // Core group `group` of `of`: the performance colour mixed toward the efficiency colour, evenly by group.
    DynamicColor coreColor(int group, int of) const;

    // A colour that follows the appearance: the dark value under a dark appearance, the light one under
    // any other.
    static constexpr DynamicColor dynamic(std::uint32_t light, std::uint32_t dark, double lightAlpha = 1,
                                          double darkAlpha = 1) {
        return {{light, lightAlpha}, {dark, darkAlpha}};
    }
    // a + t * (b - a) per channel, halves away from zero, each channel kept to 0...255 (a t that is not a
    // number counts as 0).
    static std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t);
};

} // namespace rumo::ui
