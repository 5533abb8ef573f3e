/*
 * Keeps one arc-shaped layer per ring item and decides on each update how much has to change. With
 * the same count, rects and scale, only the fill moves, animated when motion is on; otherwise the
 * rings are laid out afresh and jump to their new fill. Colours are resolved again when a paint,
 * the palette or the geometry changed, and whenever the appearance signal fires.
 */
#include "RumoUI/Panel/ArcsView.h"

#include "RumoCore/Model/Clamp.h"
#include "RumoUI/Layers/Transaction.h"
#include "RumoUI/Panel/Follow.h"
#include "RumoUI/Theme/Appearance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rumo::ui {

ArcsView::ArcsView()
    : layer_(std::make_shared<Layer>()) {
    layer_->setAnchorPoint({0, 0});
    appearance_ = QObject::connect(&Appearance::shared(), &Appearance::changed, [this] { recolor(); });
}

ArcsView::~ArcsView() {
    // The connected lambda captures this and has no context object that would end the connection,
    // so it must be cut here.
    QObject::disconnect(appearance_);
}

void ArcsView::update(const std::vector<ArcItem>& items, const PanelStyle& style) {
    // Compared with the previous items and style, which is why both are replaced only further
    // down.
    bool sameGeometry = items.size() == items_.size() && style.scale == style_.scale;
    bool samePaints = style.palette == style_.palette;
    // Stops at the first moved ring; the paints left unchecked do not matter, since changed
    // geometry recolours anyway.
    for (std::size_t i = 0; i < items.size() && sameGeometry; ++i) {
        sameGeometry = items[i].rect == items_[i].rect;
        samePaints = samePaints && items[i].paint == items_[i].paint;
    }
    bool recolour = !sameGeometry || !samePaints;
    items_ = items;
    style_ = style;

    Transaction still;
    still.setDisableActions(true);
    // A different count also means changed geometry, so new rings always get their frame and arc
    // below.
    if (rings_.size() != items_.size()) {
        for (const auto& ring : rings_) {
            ring->removeFromSuperlayer();
        }
        rings_.clear();
        for (std::size_t i = 0; i < items_.size(); ++i) {
            auto ring = std::make_shared<ShapeLayer>();
            ring->setLineCap(Qt::RoundCap);
            layer_->addSublayer(ring);
            rings_.push_back(std::move(ring));
        }
    }
    double width = lineWidth * style_.scale;
    for (std::size_t i = 0; i < rings_.size(); ++i) {
        ShapeLayer& ring = *rings_[i];
        const ArcItem& item = items_[i];
        double f = clampedToUnit(item.fraction);
        if (sameGeometry) {
            // Old fill minus new, read before the new one is set: from 0.5 to 0.8 gives -0.3.
            double delta = ring.strokeEnd() - f;
            if (style_.motion && std::abs(delta) > threshold) {
                ring.addAnimation(Follow::animation(KeyPath::strokeEnd, delta, style_.interval));
            }
        } else {
            ring.removeAllAnimations();
            ring.setFrame(item.rect);
            ring.setLineWidth(width);
            double side = ring.bounds().width;
            // The stroke is centred on the arc, so half its width is taken off: side 30 at scale 1
            // gives (30 - 2.2) / 2 = 13.9. A side smaller than the stroke gives 0.
            double radius = std::max((side - width) / 2, 0.0);
            ring.setArc({{side / 2, ring.bounds().height / 2}, radius, -std::numbers::pi / 2});
        }
        ring.setStrokeEnd(f);
    }
    if (recolour) {
        recolor();
    }
}

void ArcsView::recolor() {
    Transaction still;
    still.setDisableActions(true);
    // Before the first update both lists are empty, so an early appearance change does nothing.
    for (std::size_t i = 0; i < rings_.size() && i < items_.size(); ++i) {
        rings_[i]->setStrokeColor(style_.color(items_[i].paint).resolved());
    }
}

} // namespace rumo::ui
