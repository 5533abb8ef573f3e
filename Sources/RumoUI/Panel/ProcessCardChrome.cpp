#include "RumoUI/Panel/ProcessCardChrome.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>

#include <cmath>

namespace rumo::ui {

FloatingWindow::FloatingWindow(const QString& title, double cornerRadius)
    : RoundedWindow(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                        Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                        Qt::NoDropShadowWindowHint,
                    cornerRadius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(title);
}

FloatingWindow::~FloatingWindow() {
    onLost = nullptr;
    detach();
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
    detach();
    panel_ = panel;
    if (panel) {
        panel->installEventFilter(this);
        panelGone_ = connect(panel, &QObject::destroyed, this, [this] {
            orderOut();
            lost();
        });
    }
    // Once Qt has made the native window anew the widget is neither shown nor marked hidden, and show()
    // takes it for shown already: hidden first, it maps again.
    if (!isVisible() && !testAttribute(Qt::WA_WState_Hidden)) {
        orderingOut_ = true;
        hide();
        orderingOut_ = false;
    }
    show();
    // Nothing manages the window, so nothing keeps it above the panel but being raised when it comes.
    raise();
}

void FloatingWindow::orderOut() {
    orderingOut_ = true;
    detach();
    hide();
    orderingOut_ = false;
}

void FloatingWindow::lost() {
    // The owner may replace the callback from inside it.
    if (auto tell = onLost) {
        tell();
    }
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
            move(pos() + moved->pos() - moved->oldPos());
        } else if (event->type() == QEvent::Hide) {
            orderOut();
            lost();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FloatingWindow::hideEvent(QHideEvent* event) {
    RoundedWindow::hideEvent(event);
    if (!orderingOut_) {
        detach();
        lost();
    }
}

} // namespace rumo::ui
