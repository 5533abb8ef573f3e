/*
 * Turns pointer events over the panel's surroundings into cursor shapes and resize drags. Enter
 * and move events pass the pointer to edges(), and the sink hears of the result only when it
 * differs from the remembered set. A left press asks edges() again, so the press grabs by the same
 * rule that chose the cursor, and hands the set to the drag callback, which blocks until the drag
 * is over.
 */
#include "RumoUI/Panel/HaloView.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace rumo::ui {
namespace {

Point pointOf(QPointF p) {
    return {p.x(), p.y()};
}

} // namespace

HaloView::HaloView(QWidget* parent)
    : QWidget(parent)
    , cursor_(std::make_unique<WidgetCursor>(this)) {
    // Moves without a button pressed are what show the cursor; a drag is the shell's from the press on.
    setMouseTracking(true);
}

PanelEdges HaloView::edges(Size bounds, Point point) {
    const Rect whole{0, 0, bounds.width, bounds.height};
    const Rect inner = whole.insetBy(ring, ring);
    if (!whole.contains(point) || !(inner.width > 0) || !(inner.height > 0)) {
        return {};
    }
    // A third of the shorter side at most, so on small panels the corners leave a middle stretch
    // for the edges: a panel 30 wide and 200 high gets 10, one of 300 by 200 gets the full 20.
    const double corner = std::min(std::min(inner.width, inner.height) / 3, maxCorner);

    PanelEdges horizontal;
    if (point.x < inner.minX() + corner) {
        horizontal = PanelEdges::left;
    } else if (point.x >= inner.maxX() - corner) {
        horizontal = PanelEdges::right;
    }
    PanelEdges vertical;
    if (point.y < inner.minY() + corner) {
        vertical = PanelEdges::top;
    } else if (point.y >= inner.maxY() - corner) {
        vertical = PanelEdges::bottom;
    }
    // Near a corner on both axes. For a 300 by 200 panel the inner rectangle starts at 6, so any
    // point with x and y below 26 grabs the top left, even slightly inside the panel.
    if (!horizontal.empty() && !vertical.empty()) {
        return horizontal | vertical;
    }

    // Away from the corners, only a point beyond the inner rectangle grabs an edge; inside the
    // panel both tests fail and the set stays empty.
    PanelEdges nearest;
    if (point.x < inner.minX()) {
        nearest |= PanelEdges::left;
    } else if (point.x >= inner.maxX()) {
        nearest |= PanelEdges::right;
    }
    if (point.y < inner.minY()) {
        nearest |= PanelEdges::top;
    } else if (point.y >= inner.maxY()) {
        nearest |= PanelEdges::bottom;
    }
    return nearest;
}

PanelEdges HaloView::edges(Point point) const {
    return edges(Size{double(width()), double(height())}, point);
}

void HaloView::showCursor(std::optional<Point> point) {
    const PanelEdges now = point ? edges(*point) : PanelEdges{};
    if (now == cursorEdges_) {
        return;
    }
    cursorEdges_ = now;
    cursor_->show(resizeCursor(now));
}

void HaloView::setCursorSink(std::unique_ptr<CursorSink> sink) {
    // A null sink brings back the widget's own cursor, so cursor_ is never null when an event
    // arrives.
    cursor_ = sink ? std::move(sink) : std::make_unique<WidgetCursor>(this);
}

void HaloView::setTint(QColor tint) {
    tint_ = tint;
    update();
}

void HaloView::enterEvent(QEnterEvent* event) {
    showCursor(pointOf(event->position()));
}

void HaloView::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held the cursor keeps its shape, even when the pointer strays off the
    // edge.
    if (event->buttons() == Qt::NoButton) {
        showCursor(pointOf(event->position()));
    }
}

void HaloView::leaveEvent(QEvent*) {
    if (!cursorEdges_.empty()) {
        cursorEdges_ = {};
        cursor_->show(Qt::ArrowCursor);
    }
}

void HaloView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const PanelEdges grabbed = edges(pointOf(event->position()));
    if (grabbed.empty()) {
        return;
    }
    // The drag may replace the callback or take the halo down with it; call a copy and look before going on.
    QPointer<HaloView> alive(this);
    auto drag = onEdgeDrag;
    drag(grabbed);
    if (!alive) {
        return;
    }
    cursorEdges_ = {};
    showCursor(pointOf(mapFromGlobal(QCursor::pos()).toPointF()));
}

void HaloView::paintEvent(QPaintEvent*) {
    if (!tint_.isValid()) {
        return;
    }
    QPainter painter(this);
    const int inset = int(ring);
    // Subtracting the inner rectangle leaves just the ring, and the clip keeps the fill out of the
    // panel's area.
    QRegion band = QRegion(rect()) - QRegion(rect().adjusted(inset, inset, -inset, -inset));
    painter.setClipRegion(band);
    painter.fillRect(rect(), tint_);
}

} // namespace rumo::ui
