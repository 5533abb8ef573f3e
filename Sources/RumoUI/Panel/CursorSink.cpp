#include "RumoUI/Panel/CursorSink.h"

#include <QWidget>

namespace rumo::ui {

Qt::CursorShape resizeCursor(PanelEdges edges) {
    switch (edges.rawValue) {
    case 1: // left
    case 2: // right
        return Qt::SizeHorCursor;
    case 4: // top
    case 8: // bottom
        return Qt::SizeVerCursor;
    case 5:  // top and left
    case 10: // bottom and right
        return Qt::SizeFDiagCursor;
    case 6: // top and right
    case 9: // bottom and left
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void WidgetCursor::show(Qt::CursorShape shape) {
    if (widget_) {
        widget_->setCursor(shape);
    }
}

} // namespace rumo::ui
