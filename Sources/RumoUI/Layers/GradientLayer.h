#pragma once
// A layer filled with a linear gradient across its (rounded) bounds.

#include "RumoUI/Layers/Layer.h"

#include <vector>

namespace rumo::ui {

class GradientLayer : public Layer {
public:
    const std::vector<QColor>& colors() const { return colors_; }
    void setColors(std::vector<QColor> colors);
    // Stop positions, 0...1, one per colour; without them (or with another count) the colours are spread
    // evenly. Equal neighbours make a hard edge.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations);
    // Shares of the bounds; by default from the top centre to the bottom centre.
    Point startPoint() const { return start_; }
    void setStartPoint(Point point);
    Point endPoint() const { return end_; }
    void setEndPoint(Point point);

protected:
    bool hasContent() const override { return true; }
    void paintContent(QPainter& painter, const LayerValues& v) const override;

private:
    std::vector<QColor> colors_;
    std::vector<double> locations_;
    Point start_{0.5, 0};
    Point end_{0.5, 1};
};

} // namespace rumo::ui
