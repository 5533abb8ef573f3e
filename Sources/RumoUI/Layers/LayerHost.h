#pragma once
// Where a layer tree meets the screen: a host owns the root layer, says whether it is shown, and repaints
// the rectangles the ticker names. Host coordinates are the root's superlayer space. A QWidget host is
// LayerWidget; tests use a plain object.

#include "RumoUI/Geometry/Geometry.h"

#include <memory>

class QPainter;

namespace rumo::ui {

class Layer;
class Ticker;

class LayerHost {
public:
    explicit LayerHost(Ticker& ticker);
    LayerHost(); // on the shared ticker
    virtual ~LayerHost();
    LayerHost(const LayerHost&) = delete;
    LayerHost& operator=(const LayerHost&) = delete;

    Layer& root() const { return *root_; }
    Ticker& ticker() const { return ticker_; }

    // Only shown hosts keep the ticker running; a host shown again gets its pending changes on the next
    // frame (it repaints whole anyway).
    bool isShown() const { return shown_; }
    void setShown(bool shown);

    // Device pixels per host unit, for what a frame can show: by default 2, finer than most screens.
    virtual double pixelsPerUnit() const { return 2; }

    // Paints the tree as presented at the ticker's frame time, within the painter's clip.
    void paint(QPainter& painter) const;

protected:
    // Repaint this rectangle (host coordinates) soon.
    virtual void invalidate(const Rect& rect) = 0;

private:
    friend class Layer;
    friend class Ticker;
    void layerChanged();
    void damage(const Rect& rect);

    Ticker& ticker_;
    std::shared_ptr<Layer> root_;
    bool shown_ = false;
};

} // namespace rumo::ui
