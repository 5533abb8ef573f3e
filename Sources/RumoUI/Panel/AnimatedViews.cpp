/*
 * Positions four layer-backed views over a scene and passes them its items. place() first frames
 * or hides each layer and then, unless only the origin moved, updates the view's content. Scene
 * rects are relative to the content, so the origin is added to each of them.
 */
#include "RumoUI/Panel/AnimatedViews.h"

namespace rumo::ui {

namespace {

// Skips the setter when the rect is unchanged, so an unmoved layer is not touched.
void frame(Layer& layer, const Rect& rect) {
    if (!(layer.frame() == rect)) {
        layer.setFrame(rect);
    }
}

// A bars view on its item, or hidden without one.
void placeBars(CoreBarsView& view, const std::optional<BarsItem>& item, const PanelStyle& style, Point origin,
               bool moveOnly) {
    Layer& layer = *view.layer();
    layer.setHidden(!item);
    if (!item) {
        return;
    }
    frame(layer, item->rect.offsetBy(origin.x, origin.y));
    if (!moveOnly) {
        view.update(*item, style);
    }
}

} // namespace

AnimatedViews::AnimatedViews(Layer& parent) {
    // The order of this list is the stacking order, back to front.
    for (const auto& layer : {bars_.layer(), gpuBar_.layer(), arcs_.layer(), rows_.layer()}) {
        parent.addSublayer(layer);
    }
}

void AnimatedViews::place(const Scene& scene, const PanelStyle& style, Point origin, bool moveOnly) {
    placeBars(bars_, scene.bars, style, origin, moveOnly);
    placeBars(gpuBar_, scene.gpuBar, style, origin, moveOnly);
    frame(*arcs_.layer(), Rect(origin, scene.size));
    if (!moveOnly) {
        arcs_.update(scene.arcs, style);
    }
    rows_.layer()->setHidden(!scene.processes);
    if (scene.processes) {
        frame(*rows_.layer(), scene.processes->rect.offsetBy(origin.x, origin.y));
    }
    if (!moveOnly) {
        // Unlike the bars, the rows also receive an absent item, so their view learns that the
        // processes are gone.
        rows_.update(scene.processes, style);
    }
}

void AnimatedViews::setBackingScale(double scale) {
    bars_.setBackingScale(scale);
    gpuBar_.setBackingScale(scale);
    rows_.setBackingScale(scale);
}

} // namespace rumo::ui
