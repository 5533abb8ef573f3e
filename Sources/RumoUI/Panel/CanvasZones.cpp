/*
 * Sorts a point into the panel edges it resizes and decides whether a pointer brings up the
 * buttons, both from the arguments alone with no state kept between calls.
 */
#include "RumoUI/Panel/CanvasZones.h"

#include <algorithm>

namespace rumo::ui {

PanelEdges CanvasZones::edges(Size bounds, Point point, const std::optional<Rect>& buttons) {
    const double width = bounds.width;
    const double height = bounds.height;
    if (!Rect(0, 0, width, height).contains(point) || (buttons && buttons->contains(point))) {
        return {};
    }
    const double x = point.x;
    const double y = point.y;
    const double shorter = std::min(width, height);

    // A corner is longer than a band at every panel size, so corners are tested first: on a 240 by
    // 200 panel the point (12, 4) lies past the 9-point left band, yet it resizes left and top.
    const double corner = std::min(shorter / 3, maxCorner);
    PanelEdges horizontal;
    if (x < corner) {
        horizontal = PanelEdges::left;
    } else if (x >= width - corner) {
        horizontal = PanelEdges::right;
    }
    if (!horizontal.empty()) {
        if (y < corner) {
            return horizontal | PanelEdges::top;
        }
        if (y >= height - corner) {
            return horizontal | PanelEdges::bottom;
        }
    }

    const double band = std::min(shorter / 4, maxBand);
    PanelEdges result;
    if (x < band) {
        if (y < band) {
            return PanelEdges::left | PanelEdges::top;
        }
        result = PanelEdges::left;
    } else if (y < band) {
        return x >= width - band ? PanelEdges::right | PanelEdges::top : PanelEdges::top;
    } else if (x >= width - band) {
        result = PanelEdges::right;
    }
    if (y >= height - band) {
        result |= PanelEdges::bottom;
    }
    return result;
}

bool CanvasZones::buttonsWanted(const std::optional<Point>& pointer, bool roomy, const Rect& buttons) {
    if (!pointer || !roomy) {
        return false;
    }
    // The band test looks at y alone, over the full width. A button frame that ends at y 40 counts
    // down to y 48.
    return pointer->y < buttonsBand || buttons.insetBy(-buttonsReach, -buttonsReach).contains(*pointer);
}

} // namespace rumo::ui
