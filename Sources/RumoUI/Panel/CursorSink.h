#pragma once
// Where the panel's views show their pointer shape, and which shape each set of resize edges shows.
// The views own a sink; tests give them a recording one.

#include "RumoUI/Panel/PanelEdges.h"

#include <QPointer>
#include <QWidget>
#include <QtCore/qnamespace.h>

namespace rumo::ui {

// Left or right alone: horizontal; top or bottom alone: vertical; a corner: the diagonal through it; any
// other set, the empty one included: the arrow.
Qt::CursorShape resizeCursor(PanelEdges edges);

class CursorSink {
public:
    virtual ~CursorSink() = default;
    virtual void show(Qt::CursorShape shape) = 0;
};

// The cursor of one widget: X11 shows a cursor per window, which is where the pointer is anyway.
class WidgetCursor : public CursorSink {
public:
    explicit WidgetCursor(QWidget* widget)
        : widget_(widget) {}
    void show(Qt::CursorShape shape) override;

private:
    QPointer<QWidget> widget_;
};

} // namespace rumo::ui
