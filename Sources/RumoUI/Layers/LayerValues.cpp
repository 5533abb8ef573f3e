/*
 * Reads and writes a layer's animatable values by key path, so callers can handle numbers, points
 * and colours alike through Value.
 */
#include "RumoUI/Layers/LayerValues.h"

namespace rumo::ui {

Value LayerValues::get(KeyPath path) const {
    switch (path) {
    case KeyPath::position:
        return position;
    case KeyPath::positionX:
        return position.x;
    case KeyPath::positionY:
        return position.y;
    case KeyPath::opacity:
        return opacity;
    case KeyPath::scale:
        return scale;
    case KeyPath::translationY:
        return translationY;
    case KeyPath::strokeEnd:
        return strokeEnd;
    case KeyPath::backgroundColor:
        return backgroundColor;
    case KeyPath::strokeColor:
        return strokeColor;
    case KeyPath::foregroundColor:
        return foregroundColor;
    }
    // A path with no case above reads as the number 0.
    return 0.0;
}

void LayerValues::set(KeyPath path, const Value& value) {
    // Checked first because the cases below call number(), point() or color() by path alone: a
    // colour sent to opacity leaves it as it was.
    if (value.kind() != kindOf(path)) {
        return;
    }
    switch (path) {
    case KeyPath::position:
        position = value.point();
        break;
    case KeyPath::positionX:
        // Shares storage with the position path: from (10, 20), setting positionX to 5 makes
        // position read (5, 20).
        position.x = value.number();
        break;
    case KeyPath::positionY:
        position.y = value.number();
        break;
    case KeyPath::opacity:
        opacity = value.number();
        break;
    case KeyPath::scale:
        scale = value.number();
        break;
    case KeyPath::translationY:
        translationY = value.number();
        break;
    case KeyPath::strokeEnd:
        strokeEnd = value.number();
        break;
    case KeyPath::backgroundColor:
        backgroundColor = value.color();
        break;
    case KeyPath::strokeColor:
        strokeColor = value.color();
        break;
    case KeyPath::foregroundColor:
        foregroundColor = value.color();
        break;
    }
}

} // namespace rumo::ui
