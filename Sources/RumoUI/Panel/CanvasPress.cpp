/*
 * Tells a click from a drag: a press that strays is dropped, so release() then finds none and
 * returns no action.
 */
#include "RumoUI/Panel/CanvasPress.h"

#include <cmath>

namespace rumo::ui {

bool CanvasPress::drag(Point at) {
    if (!pressing_) {
        return false;
    }
    const Point start = pressing_->start;
    // Each axis is measured alone, and a move of exactly dragDistance still counts as a click.
    if (std::abs(at.x - start.x) > dragDistance || std::abs(at.y - start.y) > dragDistance) {
        pressing_.reset();
        return true;
    }
    return false;
}

std::optional<ClickAction> CanvasPress::release(Point at, Point origin) {
    if (!pressing_) {
        return std::nullopt;
    }
    const Pressing pressed = std::move(*pressing_);
    pressing_.reset();
    if (!pressed.region.rect.contains({at.x - origin.x, at.y - origin.y})) {
        return std::nullopt;
    }
    return pressed.region.action;
}

} // namespace rumo::ui
