#pragma once
// A see-through ring of resize zones, the ring's width wide, around the outside of the panel, in a window
// of its own below the panel. It tells which edges a press grabbed; the shell runs the drag. Main thread.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Panel/HaloView.h"
#include "RumoUI/Panel/HaloWindow.h"
#include "RumoUI/Panel/PanelEdges.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace rumo::ui {

class ResizeHalo {
public:
    ResizeHalo();
    ~ResizeHalo();
    ResizeHalo(const ResizeHalo&) = delete;
    ResizeHalo& operator=(const ResizeHalo&) = delete;

    // Called with the grabbed edges; runs the whole edge resize and returns when the button is up.
    std::function<void(PanelEdges)> onEdgeDrag = [](PanelEdges) {};

    // Surrounds `window` (detaching from any other first), or only refits when it already does. A
    // see-through window needs a compositing manager: without one the halo stays detached.
    void attach(QWidget* window);
    // Places the ring around a panel frame given in screen coordinates.
    void fit(Rect frame);
    void detach();

    QWidget* parent() const { return parent_; }
    HaloWindow& window() { return *window_; }
    HaloView& view() { return window_->view(); }

private:
    std::unique_ptr<HaloWindow> window_;
    QPointer<QWidget> parent_;
    // What the view's callback reaches the halo through, so it does nothing once the halo is gone.
    std::shared_ptr<ResizeHalo*> self_;
};

} // namespace rumo::ui
