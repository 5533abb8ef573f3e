/*
 * Ties one root layer to a ticker for the host's whole life, waking the ticker on changes and
 * passing damage to invalidate() only while shown.
 */
#include "RumoUI/Layers/LayerHost.h"

#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/Renderer.h"
#include "RumoUI/Layers/Ticker.h"

namespace rumo::ui {

LayerHost::LayerHost(Ticker& ticker)
    : ticker_(ticker)
    , root_(std::make_shared<Layer>()) {
    root_->anchor_ = {0, 0};
    root_->host_ = this;
    ticker_.attach(this);
}

LayerHost::LayerHost()
    : LayerHost(Ticker::shared()) {}

LayerHost::~LayerHost() {
    ticker_.detach(this);
    // The root is held by a shared pointer and may outlive the host, so its way back here is cut.
    root_->host_ = nullptr;
}

void LayerHost::setShown(bool shown) {
    if (shown_ == shown) {
        return;
    }
    shown_ = shown;
    if (shown_) {
        ticker_.wake();
    }
}

void LayerHost::paint(QPainter& painter) const {
    Renderer::render(painter, *root_, ticker_.frameTime());
}

void LayerHost::layerChanged() {
    if (shown_) {
        ticker_.wake();
    }
}

void LayerHost::damage(const Rect& rect) {
    if (shown_ && !rect.isEmpty()) {
        invalidate(rect);
    }
}

} // namespace rumo::ui
