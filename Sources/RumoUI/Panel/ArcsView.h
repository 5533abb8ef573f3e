#pragma once
// Every ring gauge of a scene, one shape layer per ring above the painted bitmap. New values follow the
// old ones (Follow); a new size, scale or set of rings is applied at once. Main thread only.
//
// The canvas adds layer() to its layer tree once, frames it on the whole scene (the content origin and the
// scene size, y down) and calls update() with every new scene. The view takes no input.

#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/ShapeLayer.h"
#include "RumoUI/Scene/ArcItem.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <QMetaObject>

#include <memory>
#include <vector>

namespace rumo::ui {

class ArcsView {
public:
    // A change of a ring's fill up to this much is set without animation.
    static constexpr double threshold = 0.004;
    // Ring stroke width, times the scale.
    static constexpr double lineWidth = 2.2;

    ArcsView();
    ~ArcsView();
    ArcsView(const ArcsView&) = delete;
    ArcsView& operator=(const ArcsView&) = delete;

    // The container of the rings, in scene coordinates.
    const std::shared_ptr<Layer>& layer() const { return layer_; }

    void update(const std::vector<ArcItem>& items, const PanelStyle& style);
    // Resolves every ring's colour again; runs by itself when the appearance switches.
    void recolor();

    // One per item, in item order.
    const std::vector<std::shared_ptr<ShapeLayer>>& rings() const { return rings_; }

private:
    std::shared_ptr<Layer> layer_;
    std::vector<std::shared_ptr<ShapeLayer>> rings_;
    std::vector<ArcItem> items_;
    PanelStyle style_;
    QMetaObject::Connection appearance_;
};

} // namespace rumo::ui
