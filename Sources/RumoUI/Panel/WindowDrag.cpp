/*
 * Sets window_ only when the system move is refused, so it doubles as the flag that lets follow()
 * act.
 */
#include "RumoUI/Panel/WindowDrag.h"

#include <QWindow>

namespace rumo::ui {

void WindowDrag::start(QWidget& widget, QPointF pressedAt, QPointF now) {
    QWidget* window = widget.window();
    window_.clear();
    if (QWindow* handle = window->windowHandle(); handle && handle->startSystemMove()) {
        return;
    }
    window_ = window;
    pressedAt_ = pressedAt;
    from_ = window->pos();
    follow(now);
}

bool WindowDrag::follow(QPointF now) {
    if (!window_) {
        return false;
    }
    // Measured from the press, so rounding never accumulates: from_ (40, 50), pressed (100, 100),
    // now (130, 90) gives (70, 40).
    const QPoint to = from_ + (now - pressedAt_).toPoint();
    if (window_->pos() != to) {
        window_->move(to);
    }
    return true;
}

} // namespace rumo::ui
