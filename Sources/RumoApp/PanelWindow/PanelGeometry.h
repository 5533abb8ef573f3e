#pragma once
// The panel window's frame arithmetic, pure: first placement, staying on a screen, the corner to keep when
// the size changes, the snap to the margins, the edge drag and the size request. Screen coordinates are Qt's:
// points, y down, origin at the top-left of the virtual desktop; a screen's visible frame is its available
// geometry. Window frames are whole points, as Qt's window geometry is.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Panel/PanelEdges.h"

#include <optional>
#include <string_view>
#include <vector>

namespace rumo::app {

struct PanelGeometry {
    PanelGeometry() = delete;

    static constexpr ui::Size initialSize{300, 420};
    static constexpr double margin = 14;
    // How far inside a screen a frame must reach to count as on it.
    static constexpr double onScreenInsetX = 20;
    static constexpr double onScreenInsetY = 10;
    // A coordinate closer than this to its margin snaps to it.
    static constexpr double snapDistance = 12;
    static constexpr double snapDuration = 0.12;
    static constexpr double snapDelay = 0.25;
    // An edge that moved further than this during a resize was dragged.
    static constexpr double movedEdgeTolerance = 0.5;

    // The corner that stays put when the panel changes size: the right edge (else the left) and the top
    // edge (else the bottom).
    struct Anchor {
        bool right = true;
        bool top = true;
        bool operator==(const Anchor&) const = default;
    };

    // The top-right corner of the visible area, `margin` in.
    static ui::Point firstPlacement(const ui::Rect& visible, ui::Size size);

    // Whether the frame, less the on-screen insets, meets any of the visible frames.
    static bool isOnScreen(const ui::Rect& frame, const std::vector<ui::Rect>& visibleFrames);
    // Where the frame goes when it is on no screen: the main screen's top-right corner, `margin` in; nothing
    // when it is on a screen or there is no main screen.
    static std::optional<ui::Point> pulledOnScreen(const ui::Rect& frame,
                                                   const std::vector<ui::Rect>& visibleFrames,
                                                   const std::optional<ui::Rect>& mainVisible);

    // The frame's corner nearest its screen's corner: right when the frame's centre is right of the visible
    // frame's centre, top when it is above it; a frame centred exactly keeps left and bottom. With no screen
    // at all, top right.
    static Anchor nearestCorner(const ui::Rect& frame, const std::optional<ui::Rect>& screenVisible);

    // A frame of `size` that keeps the anchor's corner of `frame`, rounded to whole points.
    static ui::Rect hugTarget(const ui::Rect& frame, ui::Size size, Anchor anchor);

    // The frame moved onto the margins it is near: left, then right, then bottom, then top, each against
    // the frame as the earlier ones left it, so the later of two near margins of one axis wins.
    static ui::Rect snapped(const ui::Rect& frame, const ui::Rect& visible);

    // The frame an edge drag gives: the dragged edges follow the pointer's offset from where the drag began,
    // the opposite edges stay, and the size never goes below the minimum.
    static ui::Rect edgeDragFrame(const ui::Rect& start, ui::Point offset, ui::PanelEdges edges,
                                  ui::Size minimum);

    // After a resize: keep the edges that did not move. An axis where neither or both edges moved keeps the
    // nearest corner's choice, except that a moved left or bottom edge always keeps the other one.
    static Anchor cornerAfterResize(const ui::Rect& start, const ui::Rect& now, Anchor nearest);

    // Each edge rounded to whole points, halves away from zero, so a glide and the window agree.
    static ui::Rect rounded(const ui::Rect& frame);

    // The pieces of a size request such as "640x480" that are numbers, split at every "x": exactly two
    // finite, positive numbers give a size, anything else none.
    static std::optional<ui::Size> parseSizeRequest(std::string_view text);

    // The visible frame that holds most of the frame; none when it meets none.
    static std::optional<std::size_t> screenOf(const ui::Rect& frame, const std::vector<ui::Rect>& frames);
};

} // namespace rumo::app
