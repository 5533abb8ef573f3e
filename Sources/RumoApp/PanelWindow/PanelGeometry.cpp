/*
 * Computes panel frames from plain rectangles, without touching a window or a screen. Callers pass
 * in the frames they read and apply the result themselves, so the functions share no state and
 * need no order. Placement, hugging and snapping work from margins and a kept corner, while the
 * drag functions compare against the frame at the start of the drag.
 */
#include "RumoApp/PanelWindow/PanelGeometry.h"

#include <charconv>
#include <cmath>
#include <string>

namespace rumo::app {

using ui::Point;
using ui::Rect;
using ui::Size;

// On a visible area from 0 to 1920 across, a panel 300 wide lands at x 1920 - 300 - 14 = 1606.
Point PanelGeometry::firstPlacement(const Rect& visible, Size size) {
    return {visible.maxX() - size.width - margin, visible.minY() + margin};
}

// Tests a shrunken core, so a sliver at a screen's border does not count. A 300 by 420 frame is
// tested as 260 by 400; one only 30 wide gets an inset of 14.5 and keeps a core 1 wide.
bool PanelGeometry::isOnScreen(const Rect& frame, const std::vector<Rect>& visibleFrames) {
    Rect core = frame.standardized();
    // A frame narrower than the insets keeps its middle line, so it can still be found on a screen.
    const double dx = std::min(onScreenInsetX, std::max(core.width - 1, 0.0) / 2);
    const double dy = std::min(onScreenInsetY, std::max(core.height - 1, 0.0) / 2);
    core = core.insetBy(dx, dy);
    for (const Rect& visible : visibleFrames) {
        if (core.intersects(visible)) {
            return true;
        }
    }
    return false;
}

std::optional<Point> PanelGeometry::pulledOnScreen(const Rect& frame, const std::vector<Rect>& visibleFrames,
                                                   const std::optional<Rect>& mainVisible) {
    if (isOnScreen(frame, visibleFrames) || !mainVisible) {
        return std::nullopt;
    }
    return firstPlacement(*mainVisible, frame.size());
}

PanelGeometry::Anchor PanelGeometry::nearestCorner(const Rect& frame,
                                                   const std::optional<Rect>& screenVisible) {
    if (!screenVisible) {
        return {true, true};
    }
    // With y growing downward, the smaller middle is the upper one, hence the reversed order of
    // the second comparison.
    return {screenVisible->midX() < frame.midX(), frame.midY() < screenVisible->midY()};
}

// Growing from 300 to 340 wide with the right edge kept at 1300 moves x from 1000 to 960.
Rect PanelGeometry::hugTarget(const Rect& frame, Size size, Anchor anchor) {
    const double x = anchor.right ? frame.maxX() - size.width : frame.minX();
    const double y = anchor.top ? frame.minY() : frame.maxY() - size.height;
    return rounded({x, y, size.width, size.height});
}

Rect PanelGeometry::snapped(const Rect& frame, const Rect& visible) {
    Rect result = frame;
    auto snap = [](double& coordinate, double target) {
        // The comparison is strict. With a visible left edge at 0 the target is 14: x 20 is 6 away
        // and snaps, x 26 is exactly 12 away and stays.
        if (std::abs(coordinate - target) < snapDistance) {
            coordinate = target;
        }
    };
    snap(result.x, visible.minX() + margin);
    snap(result.x, visible.maxX() - margin - result.width);
    snap(result.y, visible.maxY() - margin - result.height);
    snap(result.y, visible.minY() + margin);
    return result;
}

Rect PanelGeometry::edgeDragFrame(const Rect& start, Point offset, ui::PanelEdges edges, Size minimum) {
    Rect result = start;
    if (edges.contains(ui::PanelEdges::left)) {
        // The position is clamped first and the width derived from it, so the right edge cannot
        // drift. With x 100, width 300 and minimum 200, an offset of 150 stops at x 200 with width
        // 200, and the right edge stays at 400.
        result.x = std::min(start.maxX() - minimum.width, start.x + offset.x);
        result.width = start.maxX() - result.x;
    } else if (edges.contains(ui::PanelEdges::right)) {
        result.width = std::max(minimum.width, start.width + offset.x);
    }
    if (edges.contains(ui::PanelEdges::top)) {
        result.y = std::min(start.maxY() - minimum.height, start.y + offset.y);
        result.height = start.maxY() - result.y;
    } else if (edges.contains(ui::PanelEdges::bottom)) {
        result.height = std::max(minimum.height, start.height + offset.y);
    }
    return result;
}

PanelGeometry::Anchor PanelGeometry::cornerAfterResize(const Rect& start, const Rect& now, Anchor nearest) {
    // The tolerance keeps differences of up to half a point from passing as a drag. A left edge
    // going from 100 to 80 does count, and the right edge is then kept.
    auto moved = [](double a, double b) { return std::abs(a - b) > movedEdgeTolerance; };
    Anchor anchor = nearest;
    if (moved(now.minX(), start.minX())) {
        anchor.right = true;
    } else if (moved(now.maxX(), start.maxX())) {
        anchor.right = false;
    }
    if (moved(now.maxY(), start.maxY())) {
        anchor.top = true;
    } else if (moved(now.minY(), start.minY())) {
        anchor.top = false;
    }
    return anchor;
}

// Rounds edges and derives the size: x 10.4 with width 100.4 ends at 110.8, so the result runs
// from 10 to 111 and is 101 wide, although the width alone would round to 100.
Rect PanelGeometry::rounded(const Rect& frame) {
    const Rect r = frame.standardized();
    const double left = std::round(r.minX());
    const double top = std::round(r.minY());
    return {left, top, std::round(r.maxX()) - left, std::round(r.maxY()) - top};
}

std::optional<Size> PanelGeometry::parseSizeRequest(std::string_view text) {
    std::vector<double> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('x', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view piece = text.substr(start, end - start);
        // from_chars accepts a minus sign but no leading plus, so one plus is removed here.
        if (piece.starts_with('+')) {
            piece.remove_prefix(1);
        }
        double value = 0;
        const char* last = piece.data() + piece.size();
        auto [stop, error] = std::from_chars(piece.data(), last, value, std::chars_format::general);
        // The whole piece must be consumed, so "640pt" is dropped, as is a number out of range. A
        // dropped piece does not fail the request by itself; the count below decides.
        if (!piece.empty() && error == std::errc() && stop == last) {
            numbers.push_back(value);
        }
        start = end + 1;
    }
    if (numbers.size() != 2) {
        return std::nullopt;
    }
    // "nan", "inf" and sizes of nothing are numbers to the parser but no size a panel can take.
    for (double n : numbers) {
        if (!std::isfinite(n) || n <= 0) {
            return std::nullopt;
        }
    }
    return Size{numbers[0], numbers[1]};
}

std::optional<std::size_t> PanelGeometry::screenOf(const Rect& frame, const std::vector<Rect>& frames) {
    std::optional<std::size_t> best;
    double bestArea = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Rect common = frame.intersection(frames[i]);
        const double area = common.width * common.height;
        // Starting from 0 with a strict comparison, a screen that is merely touched is not chosen,
        // and of two equal shares the earlier screen wins.
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

} // namespace rumo::app
