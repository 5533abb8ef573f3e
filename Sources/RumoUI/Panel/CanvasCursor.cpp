/*
 * Sends the sink a cursor only when the edges differ from those last shown, with held edges
 * winning over the pointer's.
 */
#include "RumoUI/Panel/CanvasCursor.h"

namespace rumo::ui {

void CanvasCursor::show(PanelEdges edges) {
    const PanelEdges wanted = dragged_.empty() ? edges : dragged_;
    if (wanted == shown_) {
        return;
    }
    shown_ = wanted;
    sink_->show(resizeCursor(wanted));
}

void CanvasCursor::hold(PanelEdges edges) {
    dragged_ = edges;
    if (!edges.empty()) {
        // Forgetting the shown edges keeps show() from skipping the call.
        shown_ = {};
        show(edges);
    }
}

void CanvasCursor::keep() {
    if (!dragged_.empty()) {
        shown_ = {};
        show(dragged_);
    }
}

} // namespace rumo::ui
