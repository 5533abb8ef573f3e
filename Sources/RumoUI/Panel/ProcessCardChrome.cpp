/*
 * Builds a top-level window that takes no input of its own and follows a panel by filtering that
 * panel's events. attach() installs the filter and a connection to the panel's destruction,
 * eventFilter() turns the panel's moves into equal moves of this window and its hiding into
 * orderOut(), and detach() undoes both links. The outline is kept by updateMask(), which runs
 * again when the size or the translucency changes.
 */
#include "RumoUI/Panel/ProcessCardChrome.h"

#include <QBitmap>
#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

namespace rumo::ui {

FloatingWindow::FloatingWindow(const QString& title, double cornerRadius)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                           Qt::NoDropShadowWindowHint)
    , radius_(cornerRadius) {
    // Before the native window exists: it needs a visual with alpha.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(title);
}

FloatingWindow::~FloatingWindow() {
    detach();
}

void FloatingWindow::setTranslucent(bool translucent) {
    if (translucent_ != translucent) {
        translucent_ = translucent;
        updateMask(size());
        update();
    }
}

void FloatingWindow::setFrame(const QRect& frame) {
    if (frame == geometry()) {
        return;
    }
    // The shape first, made for the new size, so no frame shows the old shape on the new size.
    updateMask(frame.size());
    setGeometry(frame);
}

QRect FloatingWindow::wholePoints(const Rect& frame) {
    const long left = std::lround(frame.minX());
    const long top = std::lround(frame.minY());
    return {int(left), int(top), int(std::lround(frame.maxX()) - left), int(std::lround(frame.maxY()) - top)};
}

std::optional<Rect> FloatingWindow::visibleFrame(const QWidget* panel) {
    const QScreen* screen = panel ? panel->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return std::nullopt;
    }
    const QRect r = screen->availableGeometry();
    return Rect{double(r.x()), double(r.y()), double(r.width()), double(r.height())};
}

void FloatingWindow::attach(QWidget* panel) {
    if (panel == panel_ && isVisible()) {
        return;
    }
    // The old panel's filter and connection must go first, as panelGone_ holds just one
    // connection. A null panel then leaves the window shown but following nothing.
    detach();
    panel_ = panel;
    if (panel) {
        panel->installEventFilter(this);
        panelGone_ = connect(panel, &QObject::destroyed, this, [this] { orderOut(); });
    }
    show();
    // Nothing manages the window, so nothing keeps it above the panel but being raised when it comes.
    raise();
}

void FloatingWindow::orderOut() {
    detach();
    hide();
}

void FloatingWindow::detach() {
    // The QPointer reads null once the panel is gone, so the filter is taken only from a live
    // panel.
    if (panel_) {
        panel_->removeEventFilter(this);
    }
    disconnect(panelGone_);
    panel_ = nullptr;
}

bool FloatingWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_) {
        if (event->type() == QEvent::Move) {
            const auto* moved = static_cast<QMoveEvent*>(event);
            // Moving by the difference keeps the window's offset from the panel: a panel going
            // from (100, 100) to (110, 95) shifts it by (10, -5).
            move(pos() + moved->pos() - moved->oldPos());
        } else if (event->type() == QEvent::Hide) {
            orderOut();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FloatingWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMask(size());
}

// Takes the size as an argument because setFrame() calls it before the widget has its new
// geometry.
void FloatingWindow::updateMask(QSize size) {
    if (translucent_ || size.isEmpty()) {
        clearMask();
        return;
    }
    // Without a compositor the transparent corners would show black.
    QBitmap bitmap(size);
    bitmap.fill(Qt::color0);
    QPainter painter(&bitmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius_, radius_);
    painter.drawPath(path);
    painter.end();
    const QRegion region(bitmap);
    // resizeEvent() comes here again after setFrame() has already set the shape; the comparison
    // spares a second setMask().
    if (region != mask()) {
        setMask(region);
    }
}

} // namespace rumo::ui
