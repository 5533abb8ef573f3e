/*
 * Keeps one halo window around one panel at a time, with parent_ recording which. Attaching to the
 * same panel again only refits it; a different panel, null or no active compositor goes through
 * detach().
 */
#include "RumoUI/Panel/ResizeHalo.h"

#include "RumoUI/Surface/Compositor.h"

namespace rumo::ui {

ResizeHalo::ResizeHalo()
    : window_(std::make_unique<HaloWindow>())
    , self_(std::make_shared<ResizeHalo*>(this)) {
    view().onEdgeDrag = [weak = std::weak_ptr<ResizeHalo*>(self_)](PanelEdges edges) {
        if (auto halo = weak.lock()) {
            auto drag = (*halo)->onEdgeDrag; // the shell may replace it while it runs
            drag(edges);
        }
    };
}

ResizeHalo::~ResizeHalo() {
    // Expires the view's weak pointer before the rest of the teardown, so a late edge press finds
    // no halo to call.
    self_.reset();
    detach();
}

void ResizeHalo::attach(QWidget* window) {
    if (!window || !Compositor::active()) {
        detach();
        return;
    }
    if (parent_ == window) {
        fit(frameOf(*window));
        return;
    }
    detach();
    fit(frameOf(*window));
    window_->follow(window);
    parent_ = window;
}

void ResizeHalo::fit(Rect frame) {
    window_->setFrame(HaloWindow::frameAround(frame));
}

void ResizeHalo::detach() {
    if (!parent_) {
        return;
    }
    window_->unfollow();
    window_->hide();
    parent_ = nullptr;
}

} // namespace rumo::ui
