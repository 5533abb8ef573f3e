#pragma once
// Draws a layer tree into a QPainter as presented at one media time: backgrounds, contents (cross-faded
// while a fade runs), each kind's own drawing, then sublayers. Layers that clip to their bounds or carry a
// mask are drawn through a buffer of their own, kept between frames, so the clip's edge is antialiased.

#include "RumoUI/Geometry/Geometry.h"

#include <QImage>
#include <QRectF>
#include <QTransform>

#include <span>

class QPainter;

namespace rumo::ui {

class Layer;
struct LayerValues;

class Renderer {
public:
    // `layer` in the painter's current coordinates (its superlayer's space), within the painter's clip.
    // The painter's state is as before afterwards.
    static void render(QPainter& painter, const Layer& layer, double t);
    // The same, clipped to the damaged rectangles; nothing when there are none.
    static void render(QPainter& painter, const Layer& layer, double t, std::span<const Rect> damaged);

private:
    struct Pass {
        QPainter& painter;
        double t;
        QTransform toDevice; // from this painter's world coordinates to its device pixels
        QRectF clip;         // in world coordinates
    };
    static void draw(const Pass& pass, const Layer& layer, const QTransform& parent, double opacity);
    static void drawSelf(QPainter& painter, const Layer& layer, const LayerValues& v);
    static void drawContents(QPainter& painter, const Layer& layer, const LayerValues& v);
    // Fills `buffer` (kept between frames) with the cross-fade at progress p; false when there is nothing.
    static bool crossFade(QImage& buffer, const QImage& old, const QImage& now, double p);
    static void drawBuffered(const Pass& pass, const Layer& layer, const LayerValues& v,
                             const QTransform& map, double opacity);
};

} // namespace rumo::ui
