#pragma once
// A QWidget that hosts a layer tree: the root fills the widget, the ticker's rectangles become update()
// calls, and a paint event draws the tree inside the event's region. Its background is transparent, so
// what lies below shows between the layers.

#include "RumoUI/Layers/LayerHost.h"
#include "RumoUI/Layers/Ticker.h"

#include <QWidget>

namespace rumo::ui {

class LayerWidget : public QWidget, public LayerHost {
public:
    explicit LayerWidget(QWidget* parent = nullptr, Ticker& ticker = Ticker::shared());
    double pixelsPerUnit() const override { return devicePixelRatioF(); }

protected:
    void invalidate(const Rect& rect) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

} // namespace rumo::ui
