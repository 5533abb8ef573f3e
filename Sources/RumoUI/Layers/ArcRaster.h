#pragma once
// The fast way to draw a ring stroked up to a share of its length: a table of the annulus' pixels in device
// space (radial coverage, distance along the circle, offset from the centre), made once per geometry and
// pixel phase, from which each stroke end and colour is one pass over a couple of thousand pixels, where
// Qt's antialiased rasterizer takes some 25 µs per partial circle.

#include "RumoUI/Geometry/Geometry.h"

#include <QColor>
#include <QImage>
#include <QPointF>

#include <vector>

namespace rumo::ui {

struct ArcShape {
    Point centre;
    double radius = 0;
    double startAngle = 0; // radians, 0 along +x, growing clockwise on screen (y down)
    bool operator==(const ArcShape&) const = default;
};

class ArcRaster {
public:
    // The stroke in device pixels (`scale` device pixels per layer unit, the centre at `centre` in device
    // pixels) with round or flat caps; end clamped to 0...1, nothing at or below 0.
    struct Stroke {
        ArcShape arc;
        double lineWidth = 1;
        bool roundCaps = false;
        double scale = 1;
        QPointF centre;
    };

    // The picture of the stroke up to `end` in `color`, and the device pixel of its top-left corner.
    // At rest the table is remade when the centre moves off its pixel phase; moving, the picture shifts.
    const QImage& draw(const Stroke& stroke, double end, const QColor& color, bool moving);
    QPointF origin() const { return corner_ + shift_; }

private:
    struct Pixel {
        int offset; // in the image's 32-bit words
        float radial;
        float along; // device pixels along the circle from the start, 0 ... circumference
        float dx, dy;
    };
    void build(const Stroke& stroke);

    std::vector<Pixel> pixels_;
    QImage image_;
    QPointF corner_; // device pixel of the image's top-left corner when built
    QPointF shift_;  // how far the centre has moved since
    Stroke built_;
    bool valid_ = false;
    double drawnEnd_ = -1;
    QRgb drawnColor_ = 0;
};

} // namespace rumo::ui
