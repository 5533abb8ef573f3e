#pragma once
// The moving parts above the canvas's painted bitmap: the CPU core bars, the single GPU bar, the ring
// gauges and the process rows, each a view owning one layer in the canvas's layer tree (back to front in
// that order, above the content). The canvas frames each on its scene item, moved by the content's origin,
// hides the bars and rows that a scene lacks, and hands over each new scene's items; the views animate and
// redraw themselves, so they never produce changed areas of the bitmap.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Panel/ArcsView.h"
#include "RumoUI/Panel/CoreBarsView.h"
#include "RumoUI/Panel/ProcessRowsView.h"
#include "RumoUI/Scene/Scene.h"
#include "RumoUI/Theme/PanelStyle.h"

namespace rumo::ui {

class AnimatedViews {
public:
    // Adds the views' layers to `parent`.
    explicit AnimatedViews(Layer& parent);

    // Frames the views for `scene` at `origin`, in the transaction open now; unless `moveOnly` they also
    // receive the scene's items (the bars only when the scene has them: a hidden bars view keeps its old
    // columns).
    void place(const Scene& scene, const PanelStyle& style, Point origin, bool moveOnly);
    // Device pixels per point of the panel's screen, for the views that snap to them.
    void setBackingScale(double scale);

    CoreBarsView& bars() { return bars_; }
    CoreBarsView& gpuBar() { return gpuBar_; }
    ArcsView& arcs() { return arcs_; }
    ProcessRowsView& rows() { return rows_; }
    const CoreBarsView& bars() const { return bars_; }
    const CoreBarsView& gpuBar() const { return gpuBar_; }
    const ArcsView& arcs() const { return arcs_; }
    const ProcessRowsView& rows() const { return rows_; }

private:
    CoreBarsView bars_;
    CoreBarsView gpuBar_;
    ArcsView arcs_;
    ProcessRowsView rows_;
};

} // namespace rumo::ui
