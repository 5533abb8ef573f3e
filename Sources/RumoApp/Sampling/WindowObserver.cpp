#include "RumoApp/Sampling/WindowObserver.h"

#include "RumoApp/PanelWindow/X11Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <xcb/xcb.h>

namespace rumo::app {

PanelWindowObserver::PanelWindowObserver(QWidget* panel)
    : panel_(panel)
    , changed_(settleGap, [this] { onChange(); }) {
    panel->installEventFilter(this);
    if (QWindow* window = panel->windowHandle()) {
        window->installEventFilter(this);
    }
    if (x11::available()) {
        x11::followVisibility(panel->winId());
        currentDesktopAtom_ = x11::atom("_NET_CURRENT_DESKTOP");
        windowDesktopAtom_ = x11::atom("_NET_WM_DESKTOP");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

PanelWindowObserver::~PanelWindowObserver() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
}

bool PanelWindowObserver::shown() const {
    return panel_ && panel_->isVisible();
}

bool PanelWindowObserver::seen() const {
    if (!panel_ || !panel_->isVisible() || panel_->isMinimized() || covered_) {
        return false;
    }
    QWindow* window = panel_->windowHandle();
    return window && window->isExposed();
}

bool PanelWindowObserver::onCurrentDesktop() const {
    if (!panel_) {
        return true;
    }
    if (!onCurrentDesktop_) {
        onCurrentDesktop_ = x11::onCurrentDesktop(panel_->winId());
    }
    return *onCurrentDesktop_;
}

bool PanelWindowObserver::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Expose:
    case QEvent::WindowStateChange:
        if (event->type() == QEvent::Hide) {
            covered_ = false; // an unmapped window is covered by nothing; mapping tells again
        }
        if (event->type() == QEvent::Show) {
            onCurrentDesktop_.reset(); // a window manager may have put a remapped window elsewhere
        }
        changed_.request();
        break;
    default:
        break;
    }
    return false;
}

bool PanelWindowObserver::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !panel_) {
        return false;
    }
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const auto type = event->response_type & 0x7F;
    const auto window = static_cast<xcb_window_t>(panel_->winId());
    if (type == XCB_VISIBILITY_NOTIFY) {
        auto* notice = reinterpret_cast<xcb_visibility_notify_event_t*>(event);
        if (notice->window == window) {
            covered_ = notice->state == XCB_VISIBILITY_FULLY_OBSCURED;
            changed_.request();
        }
    } else if (type == XCB_PROPERTY_NOTIFY) {
        auto* notice = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (notice->atom == currentDesktopAtom_ ||
            (notice->atom == windowDesktopAtom_ && notice->window == window)) {
            onCurrentDesktop_.reset();
            changed_.request();
        }
    }
    return false;
}

} // namespace rumo::app
