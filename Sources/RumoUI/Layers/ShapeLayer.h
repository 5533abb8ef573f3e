#pragma once
// A layer that strokes (and optionally fills) a path in its own coordinates, up to a share of its length.

#include "RumoUI/Layers/ArcRaster.h"
#include "RumoUI/Layers/Layer.h"

#include <QPainterPath>

#include <optional>

namespace rumo::ui {

class ShapeLayer : public Layer {
public:
    const QPainterPath& path() const { return path_; }
    void setPath(const QPainterPath& path);
    // A whole circle from an angle, clockwise on screen: the path of every ring. Drawn from a pixel table
    // (ArcRaster) instead of Qt's stroker, so a stroke end that moves every frame stays cheap.
    const std::optional<ArcShape>& arc() const { return arc_; }
    void setArc(const ArcShape& arc);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    Qt::PenCapStyle lineCap() const { return lineCap_; }
    void setLineCap(Qt::PenCapStyle cap);
    Qt::PenJoinStyle lineJoin() const { return lineJoin_; }
    void setLineJoin(Qt::PenJoinStyle join);
    // Transparent (no fill) unless set.
    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor& color);
    // Transparent (no stroke) unless set; animatable.
    QColor strokeColor() const { return model().strokeColor; }
    void setStrokeColor(const QColor& color) { setValue(KeyPath::strokeColor, color); }
    // The share of the path stroked, from its start; animatable. Drawn clamped to 0...1; at or below 0 (or
    // not a number) nothing is stroked, where Qt would draw a round cap's dot.
    double strokeEnd() const { return model().strokeEnd; }
    void setStrokeEnd(double end) { setValue(KeyPath::strokeEnd, end); }

    Rect inkBounds() const override;
    double strokeLength() const override { return pathLength_; }

protected:
    bool hasContent() const override { return true; }
    void paintContent(QPainter& painter, const LayerValues& v) const override;
    bool paintRaster(QPainter& painter, const QTransform& device, const LayerValues& v,
                     bool moving) const override;

private:
    void takePath(const QPainterPath& path);

    QPainterPath path_;
    std::optional<ArcShape> arc_;
    mutable ArcRaster arcRaster_;
    double pathLength_ = 0;
    Rect pathBounds_;
    double lineWidth_ = 1;
    Qt::PenCapStyle lineCap_ = Qt::FlatCap;
    Qt::PenJoinStyle lineJoin_ = Qt::MiterJoin;
    QColor fillColor_ = Qt::transparent;
};

} // namespace rumo::ui
