#pragma once
// Moving the frameless panel with the pointer. The window manager's own move comes first
// (QWindow::startSystemMove, _NET_WM_MOVERESIZE on X11); where no window manager takes it, the window follows
// the pointer by hand until the button comes up, keeping the point that was grabbed under the pointer.

#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace rumo::ui {

class WindowDrag {
public:
    // Starts moving `window`'s top-level window; the button went down at `pressedAt` and the pointer is
    // at `now` (screen points).
    void start(QWidget& window, QPointF pressedAt, QPointF now);
    // A move with the button down: true while the window follows the pointer by hand.
    bool follow(QPointF now);
    void end() { window_.clear(); }
    bool following() const { return !window_.isNull(); }

private:
    QPointer<QWidget> window_;
    QPointF pressedAt_;
    QPoint from_;
};

} // namespace rumo::ui
