/*
 * Decides whether a layer's presented values could look different from those last painted. The
 * fade, opacity and colours are compared first, and transforms are built only when none of them
 * has moved. The comparison is with the painted values, not the previous frame's, so slow drift
 * adds up until it crosses a quantum.
 */
#include "RumoUI/Layers/PixelQuantum.h"

#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/QtGeometry.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace rumo::ui {

namespace {

bool colourMoves(const QColor& a, const QColor& b) {
    if (a == b) {
        return false;
    }
    std::array<float, 4> x{};
    std::array<float, 4> y{};
    a.getRgbF(&x[0], &x[1], &x[2], &x[3]);
    b.getRgbF(&y[0], &y[1], &y[2], &y[3]);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Negated so that a channel that is not a number counts as a change.
        if (!(std::fabs(x[i] - y[i]) < PixelQuantum::level)) {
            return true;
        }
    }
    return false;
}

bool levelMoves(double a, double b) {
    return !(std::fabs(a - b) < PixelQuantum::level);
}

// The stroke is drawn clamped to 0...1 and not at all at or below 0.
bool strokeEndMoves(const Layer& layer, double a, double b, const QTransform& map, double scale) {
    if (a == b) {
        return false;
    }
    // Crossing 0 turns the whole stroke on or off, however small the step.
    if (!std::isfinite(a) || !std::isfinite(b) || (a > 0) != (b > 0)) {
        return true;
    }
    // The determinant scales areas, so its root scales lengths: a uniform doubling gives 4, hence
    // 2.
    double length = layer.strokeLength() * std::sqrt(std::fabs(map.determinant())) * scale;
    // On 200 device pixels, a step of 0.001 is 0.2 and stays; 0.002 is 0.4 and shows. Ends of 1.2
    // and 1.5 both clamp to 1.
    return !(std::fabs(std::clamp(a, 0.0, 1.0) - std::clamp(b, 0.0, 1.0)) * length < PixelQuantum::distance);
}

// How far any corner of the layer's ink moves between the two placements, in device pixels.
bool placementMoves(const Layer& layer, const QTransform& a, const QTransform& b, double scale) {
    if (a == b) {
        return false;
    }
    // A turn or a new scale moves sublayers by more than the layer's own corners show.
    const bool linear = a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() && a.m22() == b.m22();
    if (!linear && !layer.sublayers().empty()) {
        return true;
    }
    // Under affine maps the shift is greatest at a corner, so four points bound the whole
    // rectangle.
    const QRectF ink = toQt(layer.inkBounds());
    for (const QPointF& corner : {ink.topLeft(), ink.topRight(), ink.bottomLeft(), ink.bottomRight()}) {
        const QPointF shift = a.map(corner) - b.map(corner);
        if (!(std::hypot(shift.x(), shift.y()) * scale < PixelQuantum::distance)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool PixelQuantum::changes(const Layer& layer, const LayerValues& painted, const LayerValues& now,
                           const QTransform& parent, double scale) {
    // Progress 0.5 and 0.501 both round to step 128; 0.502 gives 129.
    if (painted.fadeFrom != now.fadeFrom ||
        std::lround(painted.fadeProgress * fadeSteps) != std::lround(now.fadeProgress * fadeSteps)) {
        return true;
    }
    if (levelMoves(painted.opacity, now.opacity) ||
        colourMoves(painted.backgroundColor, now.backgroundColor) ||
        colourMoves(painted.strokeColor, now.strokeColor) ||
        colourMoves(painted.foregroundColor, now.foregroundColor)) {
        return true;
    }
    const QTransform map = layer.localTransform(now) * parent;
    return placementMoves(layer, layer.localTransform(painted) * parent, map, scale) ||
           strokeEndMoves(layer, painted.strokeEnd, now.strokeEnd, map, scale);
}

} // namespace rumo::ui
