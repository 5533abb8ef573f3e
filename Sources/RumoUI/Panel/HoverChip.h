#pragma once
// The hover chip's rules, apart from its window: which text it shows for the region under the pointer, its
// size, and where it stands. Screen points are Qt's global ones, y down.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Scene/Scene.h"
#include "RumoUI/Text/FontSpec.h"

#include <optional>
#include <string>
#include <string_view>

namespace rumo::ui {

struct HoverChip {
    HoverChip() = delete;

    static constexpr FontSpec font{11, FontSpec::medium};
    static constexpr double height = 20;
    static constexpr double padding = 8; // from the text to the leading and trailing edges
    static constexpr double cornerRadius = 6;
    static constexpr double rise = 12;       // from the chip's bottom edge up to the pointer
    static constexpr double drop = 16;       // from the pointer down to its top edge, where it goes below
    static constexpr double sideGap = 4;     // kept from the visible frame's left and right edges
    static constexpr double topGap = 2;      // kept from its top edge
    static constexpr double followStep = 14; // how far the pointer moves before the chip follows it

    // The region's own text; where it has none, the text of the core bar it names; empty when neither
    // (also for an index past the scene's cores, or no region).
    static std::string text(const std::optional<HoverRegion>& region, const Scene& scene);
    // As wide as the text rounded up, plus the padding on both sides; 20 high.
    static Size size(std::string_view text);
    // The text's baseline: its line centred on the chip's height.
    static double baseline();
    // Centred over the pointer, 12 points above it, or 16 below it where it would come within 2 points of
    // the visible frame's top; kept 4 points inside the left and right edges. Without a visible frame
    // nothing is kept in.
    static Rect placed(Size size, Point pointer, const std::optional<Rect>& visible);
};

} // namespace rumo::ui
