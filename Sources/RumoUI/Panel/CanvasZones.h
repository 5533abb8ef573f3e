#pragma once
// Where on the panel canvas a press resizes the panel, and when the pin and hide buttons show. Pure: the
// canvas passes its bounds, the pointer and the buttons' frame.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Panel/PanelEdges.h"

#include <optional>

namespace rumo::ui {

struct CanvasZones {
    CanvasZones() = delete;

    // Corner squares and edge bands are at most this long, and shrink on a small panel to a third and a
    // quarter of its shorter side.
    static constexpr double maxCorner = 20;
    static constexpr double maxBand = 9;
    // The buttons fade in while the pointer is this close to the top, or this close around them.
    static constexpr double buttonsBand = 38;
    static constexpr double buttonsReach = 8;

    // The edges a press at `point` resizes in a view of `bounds`: a corner square first, then an edge band;
    // none outside the bounds or inside `buttons` (their frame while they show). The right and bottom
    // sides are half-open like every rectangle, so each zone is as wide on the far side as on the near one.
    static PanelEdges edges(Size bounds, Point point, const std::optional<Rect>& buttons);

    // Whether the buttons should show for the pointer: only where they have room, with the pointer in the
    // top band or near their frame.
    static bool buttonsWanted(const std::optional<Point>& pointer, bool roomy, const Rect& buttons);
};

} // namespace rumo::ui
