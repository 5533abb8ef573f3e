#pragma once
// The moving parts above the canvas's painted bitmap: the CPU core bars, the single GPU bar, the ring
// gauges and the process rows. The canvas frames each on its scene item, moved by the content's origin,
// hides the bars and rows that a scene lacks, and hands over each new scene's items; the views animate
// and redraw themselves, so they never produce changed areas of the bitmap.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Scene/Scene.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <optional>

namespace rumo::ui {

class AnimatedViews {
public:
    // Where each view sits in the canvas; none for a hidden one.
    struct Frames {
        std::optional<Rect> bars;
        std::optional<Rect> gpuBar;
        Rect arcs;
        std::optional<Rect> rows;
        bool operator==(const Frames&) const = default;
    };

    // Frames the views for `scene` at `origin`; unless `moveOnly` they also receive the scene's items.
    void place(const Scene& scene, const PanelStyle& style, Point origin, bool moveOnly);

    const Frames& frames() const { return frames_; }

private:
    Frames frames_;
};

} // namespace rumo::ui
