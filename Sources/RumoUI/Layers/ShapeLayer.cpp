/*
 * Draws a path by one of two routes. paintRaster hands a plain circle stroke to ArcRaster and
 * returns true, or returns false for a shape, style or transform it does not take; paintContent
 * fills and strokes the path with QPainter. Every path enters through takePath, which stores its
 * length and bounds for paintContent and inkBounds to use. An arc is also kept as an equal circle
 * path, so both routes describe the same shape.
 */
#include "RumoUI/Layers/ShapeLayer.h"

#include "RumoUI/Layers/QtGeometry.h"
#include "RumoUI/Layers/Renderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rumo::ui {

void ShapeLayer::setPath(const QPainterPath& path) {
    // A left-over arc would let paintRaster go on drawing the old circle in place of the new path.
    arc_.reset();
    takePath(path);
}

void ShapeLayer::setArc(const ArcShape& arc) {
    if (arc_ == arc) {
        return;
    }
    arc_ = arc;
    double r = arc.radius;
    QPainterPath circle;
    // The path must begin at the start angle, since strokeEnd is measured from the path's first
    // point.
    circle.moveTo(arc.centre.x + r * std::cos(arc.startAngle), arc.centre.y + r * std::sin(arc.startAngle));
    // Qt's angles are in degrees and counter-clockwise on screen.
    circle.arcTo(arc.centre.x - r, arc.centre.y - r, 2 * r, 2 * r, -arc.startAngle * 180 / std::numbers::pi,
                 -360);
    takePath(circle);
}

void ShapeLayer::takePath(const QPainterPath& path) {
    path_ = path;
    pathLength_ = path.length();
    pathBounds_ = fromQt(path.boundingRect());
    restyled();
}

bool ShapeLayer::paintRaster(QPainter& painter, const QTransform& device, const LayerValues& v,
                             bool moving) const {
    // ArcRaster gets one scale for both axes, so a rotated, sheared, mirrored or unevenly scaled
    // device returns false below.
    bool squareScale =
        device.m12() == 0 && device.m21() == 0 && device.m11() == device.m22() && device.m11() > 0;
    bool plainCaps = lineCap_ == Qt::RoundCap || lineCap_ == Qt::FlatCap;
    if (!arc_ || !squareScale || !plainCaps || fillColor_.alpha() > 0 || !(lineWidth_ > 0)) {
        return false;
    }
    if (v.strokeColor.alpha() == 0 || !(v.strokeEnd > 0)) {
        return true; // nothing to draw, as with the path
    }
    // The centre goes over in device coordinates, the radius and line width in layer units with
    // the scale beside them.
    ArcRaster::Stroke stroke{*arc_, lineWidth_, lineCap_ == Qt::RoundCap, device.m11(),
                             device.map(QPointF(arc_->centre.x, arc_->centre.y))};
    const QImage& picture = arcRaster_.draw(stroke, v.strokeEnd, v.strokeColor, moving);
    Renderer::drawImage(painter, QRectF(arcRaster_.origin(), QSizeF(picture.size())), picture);
    return true;
}

void ShapeLayer::setLineWidth(double width) {
    restyle(lineWidth_, width);
}

void ShapeLayer::setLineCap(Qt::PenCapStyle cap) {
    restyle(lineCap_, cap);
}

void ShapeLayer::setLineJoin(Qt::PenJoinStyle join) {
    restyle(lineJoin_, join);
}

void ShapeLayer::setFillColor(const QColor& color) {
    restyle(fillColor_, color);
}

Rect ShapeLayer::inkBounds() const {
    if (path_.isEmpty()) {
        return bounds();
    }
    // A miter can reach further than half the line width; a whole width covers the usual joins.
    double reach = std::max(lineWidth_, 0.0);
    // A negative inset grows the rectangle: a width of 3 adds 3 on each side, where a straight
    // edge needs 1.5.
    return bounds().united(pathBounds_.insetBy(-reach, -reach));
}

void ShapeLayer::paintContent(QPainter& painter, const LayerValues& v) const {
    if (path_.isEmpty()) {
        return;
    }
    if (fillColor_.alpha() > 0) {
        painter.fillPath(path_, fillColor_);
    }
    double end = std::isnan(v.strokeEnd) ? 0 : std::min(v.strokeEnd, 1.0);
    if (v.strokeColor.alpha() == 0 || !(lineWidth_ > 0) || !(end > 0)) {
        return;
    }
    QPen pen(v.strokeColor, lineWidth_, Qt::SolidLine, lineCap_, lineJoin_);
    // For length 100, width 4 and end 0.25 the dash is 6.25 widths (25 units) and the gap 26
    // widths (104 units), so no second dash starts in the remaining 75.
    if (end < 1 && pathLength_ > 0) {
        // One dash as long as the stroked share, then a gap past the path's end; in line widths.
        pen.setDashPattern({end * pathLength_ / lineWidth_, pathLength_ / lineWidth_ + 1});
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path_);
}

} // namespace rumo::ui
