#pragma once
// Draws a layer tree into a QPainter as presented at one media time: backgrounds, contents (cross-faded
// while a fade runs), each kind's own drawing, then sublayers. Opacity multiplies down the tree, layer by
// layer. What a layer draws itself, when it is vector work (shapes, text, gradients, rounded backgrounds),
// is rasterized once in device pixels and composited on later frames, so a frame that only moves or fades
// it costs a copy; it is redrawn when its looks or device scale change, or it comes to rest between pixels.
// A layer with a mask image, or with rounded bounds that clip, is drawn through a buffer of its own and
// composited with its opacity whole; the (rounded) bounds' coverage is a mask kept between frames.

#include "RumoUI/Geometry/Geometry.h"

#include <QImage>
#include <QPainterPath>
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
    // QPainter::drawImage in bands of rows: Qt hands draws of 96 rows or more to its thread pool, which at
    // these sizes costs several times the draw itself.
    static void drawImage(QPainter& painter, const QRectF& target, const QImage& image);

private:
    struct Pass {
        QPainter& painter;
        double t;
        QTransform toDevice; // from this painter's world coordinates to its device pixels
        QRectF clip;         // in world coordinates
    };
    // `moving`: the layer or one above it animates, so its raster may be composited between pixels.
    static void draw(const Pass& pass, const Layer& layer, const QTransform& parent, double opacity,
                     bool moving);
    // The layer's own drawing: from its raster when it draws vector content whose looks hold still.
    static void drawOwn(const Pass& pass, const Layer& layer, const LayerValues& v, const QTransform& map,
                        double opacity, bool moving);
    static void drawSelf(QPainter& painter, const Layer& layer, const LayerValues& v);
    static void drawContents(QPainter& painter, const Layer& layer, const LayerValues& v);
    // Fills `buffer` (kept between frames) with the cross-fade at progress p; false when there is nothing.
    static bool crossFade(QImage& buffer, const QImage& old, const QImage& now, double p);
    // Through the layer's buffer: rounded bounds that clip, or a mask image.
    static void drawClipped(const Pass& pass, const Layer& layer, const LayerValues& v, const QTransform& map,
                            double opacity, bool moving);
    // The antialiased coverage of the layer's (rounded) bounds in its buffer, kept while they hold still.
    static const QImage& boundsMask(const Layer& layer, const QTransform& local, QSize size);
    // The (rounded) bounds as a path, kept on the layer while they do not change.
    static const QPainterPath& boundsPath(const Layer& layer);
};

} // namespace rumo::ui
