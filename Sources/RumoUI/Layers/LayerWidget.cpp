/*
 * Turns widget events into host calls: showing and hiding set the shown state, resizing refits the
 * root, and painting renders the tree.
 */
#include "RumoUI/Layers/LayerWidget.h"

#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/QtGeometry.h"
#include "RumoUI/Layers/Ticker.h"
#include "RumoUI/Layers/Transaction.h"

#include <QPaintEvent>
#include <QPainter>

namespace rumo::ui {

LayerWidget::LayerWidget(QWidget* parent, Ticker& ticker)
    : QWidget(parent)
    , LayerHost(ticker) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void LayerWidget::invalidate(const Rect& rect) {
    // Rounded outward, so a rectangle from 0.5 to 2.5 repaints 0 to 3.
    update(toQt(rect).toAlignedRect());
}

void LayerWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    paint(painter);
}

void LayerWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Transaction still;
    // Must precede setFrame(), so the root takes the widget's new size without starting actions.
    still.setDisableActions(true);
    root().setFrame({0, 0, static_cast<double>(width()), static_cast<double>(height())});
}

void LayerWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setShown(true);
}

void LayerWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    setShown(false);
}

} // namespace rumo::ui
