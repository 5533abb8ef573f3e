/*
 * Turns Qt events and X11 notices about the panel into a little kept state and a spaced onChange
 * call. The two filters update covered_, drop the kept desktop answer and request changed_; the
 * queries work out their answers from that state when asked. Once the panel is gone, shown and
 * seen answer false and onCurrentDesktop true, so inView is false.
 */
#include "RumoApp/Sampling/WindowObserver.h"

#include "RumoUI/X11/Atoms.h"
#include "RumoUI/X11/Connection.h"
#include "RumoUI/X11/Events.h"
#include "RumoUI/X11/WindowState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace rumo::app {

PanelWindowObserver::PanelWindowObserver(QWidget* panel)
    : panel_(panel)
    , changed_(settleGap, [this] { onChange(); })
    , flood_([this] { followVisibility(false); },
             [this] {
                 followVisibility(true);
                 // Notices missed during the pause leave covered_ stale; a stale true would keep
                 // seen false.
                 covered_ = false;
                 changed_.request();
             }) {
    panel->installEventFilter(this);
    if (QWindow* window = panel->windowHandle()) {
        window->installEventFilter(this);
    }
    if (x11::available()) {
        x11::followNotices(x11::id(panel->winId()), x11::Notices::visibility, true);
        currentDesktopAtom_ = x11::atom("_NET_CURRENT_DESKTOP");
        windowDesktopAtom_ = x11::atom("_NET_WM_DESKTOP");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

PanelWindowObserver::~PanelWindowObserver() {
    // The application object may already be gone at shutdown; removing a filter that was not
    // installed does nothing.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
}

void PanelWindowObserver::followVisibility(bool follow) {
    if (panel_) {
        x11::followNotices(x11::id(panel_->winId()), x11::Notices::visibility, follow);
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
    // Asks once and keeps the answer until a desktop notice or a Show event resets it.
    if (!onCurrentDesktop_) {
        onCurrentDesktop_ = x11::onCurrentDesktop(x11::id(panel_->winId()));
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
    const std::optional<x11::Event> notice = panel_ ? x11::decode(eventType, message) : std::nullopt;
    if (!notice) {
        return false;
    }
    const std::uint32_t window = x11::id(panel_->winId());
    if (notice->kind == x11::Event::Kind::visibility) {
        // The window is compared first, so notices for other windows never reach flood_; one it
        // turns down leaves covered_ as it was.
        if (notice->window == window && flood_.heard()) {
            covered_ = notice->fullyObscured;
            changed_.request();
        }
    } else if (notice->kind == x11::Event::Kind::property) {
        // The current desktop counts whichever window reports it, but another window moving
        // desktops leaves the kept answer alone.
        if (notice->atom == currentDesktopAtom_ ||
            (notice->atom == windowDesktopAtom_ && notice->window == window)) {
            onCurrentDesktop_.reset();
            changed_.request();
        }
    }
    return false;
}

} // namespace rumo::app
