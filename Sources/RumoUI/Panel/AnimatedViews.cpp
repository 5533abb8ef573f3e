#include "RumoUI/Panel/AnimatedViews.h"

namespace rumo::ui {

void AnimatedViews::place(const Scene& scene, const PanelStyle& style, Point origin, bool moveOnly) {
    auto moved = [&origin](const Rect& rect) { return rect.offsetBy(origin.x, origin.y); };
    frames_.bars = scene.bars ? std::optional(moved(scene.bars->rect)) : std::nullopt;
    frames_.gpuBar = scene.gpuBar ? std::optional(moved(scene.gpuBar->rect)) : std::nullopt;
    frames_.arcs = Rect(origin, scene.size);
    frames_.rows = scene.processes ? std::optional(moved(scene.processes->rect)) : std::nullopt;
    // The views themselves take their frames and items here once they exist.
    (void)style;
    (void)moveOnly;
}

} // namespace rumo::ui
