#pragma once
// The canvas's pointer shape: the resize cursor of the edges under the pointer, set only when those edges
// change, or of the edges an edge resize holds while one runs (the pointer may leave the zone meanwhile).

#include "RumoUI/Panel/CursorSink.h"
#include "RumoUI/Panel/PanelEdges.h"

#include <memory>

namespace rumo::ui {

class CanvasCursor {
public:
    explicit CanvasCursor(std::unique_ptr<CursorSink> sink)
        : sink_(std::move(sink)) {}

    // The cursor of `edges`, or of the held edges while there are any; nothing when it shows already.
    void show(PanelEdges edges);
    // From the start of an edge resize: its edges decide the cursor until released.
    void hold(PanelEdges edges);
    // Shows the held cursor again (something else may have set the pointer's shape meanwhile).
    void keep();
    // The next show() follows the pointer again.
    void release() { dragged_ = {}; }

    PanelEdges cursorEdges() const { return shown_; }
    PanelEdges draggedEdges() const { return dragged_; }
    void setSink(std::unique_ptr<CursorSink> sink) { sink_ = std::move(sink); }

private:
    std::unique_ptr<CursorSink> sink_;
    PanelEdges shown_;
    PanelEdges dragged_;
};

} // namespace rumo::ui
