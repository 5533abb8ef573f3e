#include "RumoUI/Layers/ShapeLayer.h"

#include "RumoUI/Layers/QtGeometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rumo::ui {

void ShapeLayer::setPath(const QPainterPath& path) {
    path_ = path;
    pathLength_ = path.length();
    pathBounds_ = fromQt(path.boundingRect());
    changed();
}

void ShapeLayer::setLineWidth(double width) {
    if (lineWidth_ != width) {
        lineWidth_ = width;
        changed();
    }
}

void ShapeLayer::setLineCap(Qt::PenCapStyle cap) {
    if (lineCap_ != cap) {
        lineCap_ = cap;
        changed();
    }
}

void ShapeLayer::setLineJoin(Qt::PenJoinStyle join) {
    if (lineJoin_ != join) {
        lineJoin_ = join;
        changed();
    }
}

void ShapeLayer::setFillColor(const QColor& color) {
    if (fillColor_ != color) {
        fillColor_ = color;
        changed();
    }
}

Rect ShapeLayer::inkBounds() const {
    if (path_.isEmpty()) {
        return bounds();
    }
    // A miter can reach further than half the line width; a whole width covers the usual joins.
    double reach = std::max(lineWidth_, 0.0);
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
    if (end < 1 && pathLength_ > 0) {
        // One dash as long as the stroked share, then a gap past the path's end; in line widths.
        pen.setDashPattern({end * pathLength_ / lineWidth_, pathLength_ / lineWidth_ + 1});
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path_);
}

} // namespace rumo::ui
