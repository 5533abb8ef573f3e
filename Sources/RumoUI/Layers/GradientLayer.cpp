/*
 * Keeps the colours, stops and end points of a linear gradient and paints it over the layer's
 * bounds. Each setter stores its value and marks the look as changed, the point setters only when
 * the value differs; the gradient itself is built anew on each paint.
 */
#include "RumoUI/Layers/GradientLayer.h"

#include "RumoUI/Layers/QtGeometry.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace rumo::ui {

void GradientLayer::setColors(std::vector<QColor> colors) {
    colors_ = std::move(colors);
    restyled();
}

void GradientLayer::setLocations(std::vector<double> locations) {
    locations_ = std::move(locations);
    restyled();
}

void GradientLayer::setStartPoint(Point point) {
    restyle(start_, point);
}

void GradientLayer::setEndPoint(Point point) {
    restyle(end_, point);
}

void GradientLayer::paintContent(QPainter& painter, const LayerValues&) const {
    if (colors_.empty()) {
        return;
    }
    const Rect& b = bounds();
    QLinearGradient gradient(b.x + start_.x * b.width, b.y + start_.y * b.height, b.x + end_.x * b.width,
                             b.y + end_.y * b.height);
    bool located = locations_.size() == colors_.size();
    // A single colour would otherwise divide by zero. Three colours give a spread of 2 and stops
    // at 0, 0.5 and 1.
    double spread = colors_.size() == 1 ? 1 : static_cast<double>(colors_.size() - 1);
    // Below the valid range, so a first stop at 0 is not nudged.
    double last = -1;
    for (std::size_t i = 0; i < colors_.size(); ++i) {
        double at = located ? locations_[i] : static_cast<double>(i) / spread;
        // Qt replaces a stop at an equal position; nudging keeps both, so the edge stays hard.
        at = std::max(at, std::nextafter(last, 2.0));
        gradient.setColorAt(std::min(at, 1.0), colors_[i]);
        last = at;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    if (cornerRadius() > 0) {
        painter.drawRoundedRect(toQt(b), cornerRadius(), cornerRadius());
    } else {
        painter.drawRect(toQt(b));
    }
}

} // namespace rumo::ui
