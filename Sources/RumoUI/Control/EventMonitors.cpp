/*
 * Hooks two watchers into the running application and turns what they see into handler calls. Both
 * attach in their constructor and stay attached until uninstall(), which the destructor repeats;
 * the installed_ flag gates their callbacks and makes the second call harmless. The outside
 * watcher has two sources, Qt's application state and X11 property notices, which meet in
 * elsewhere().
 */
#include "RumoUI/Control/EventMonitors.h"

#include "RumoUI/X11/Atoms.h"
#include "RumoUI/X11/Connection.h"
#include "RumoUI/X11/Events.h"
#include "RumoUI/X11/Stacking.h"
#include "RumoUI/X11/WindowState.h"

#include <QGuiApplication>
#include <QWindow>

namespace rumo::ui {

LocalMonitor::LocalMonitor(Handler handler)
    : handler_(std::move(handler)) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
    }
}

LocalMonitor::~LocalMonitor() {
    uninstall();
}

void LocalMonitor::uninstall() {
    if (installed_) {
        installed_ = false;
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->removeEventFilter(this);
        }
    }
}

bool LocalMonitor::eventFilter(QObject* watched, QEvent* event) {
    // Only a QWindow passes this test, which is what makes the cast below valid.
    if (!installed_ || !watched->isWindowType()) {
        return false;
    }
    return handler_(*static_cast<QWindow*>(watched), *event);
}

OutsideMonitor::OutsideMonitor(std::function<void()> handler)
    : handler_(std::move(handler)) {
    state_ = QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                              [this](Qt::ApplicationState state) {
                                  if (state != Qt::ApplicationActive) {
                                      elsewhere();
                                  }
                              });
    // Without X11 root_ and activeAtom_ stay 0, leaving the application state as the only source.
    if (x11::available()) {
        root_ = x11::rootWindow();
        activeAtom_ = x11::atom("_NET_ACTIVE_WINDOW");
        x11::followRootProperties();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

OutsideMonitor::~OutsideMonitor() {
    uninstall();
}

void OutsideMonitor::uninstall() {
    if (installed_) {
        installed_ = false;
        QObject::disconnect(state_);
        // A non-zero root_ records that the native filter was installed.
        if (root_ != 0 && QCoreApplication::instance()) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }
}

bool OutsideMonitor::ours(std::uint32_t window) {
    for (QWindow* candidate : QGuiApplication::allWindows()) {
        // winId() would create a native window for one that has none yet.
        if (!candidate->handle()) {
            continue;
        }
        const std::uint32_t id = x11::id(candidate->winId());
        if (id == window || x11::frameOf(id) == window) {
            return true;
        }
    }
    return false;
}

bool OutsideMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!installed_ || activeAtom_ == 0) {
        return false;
    }
    const std::optional<x11::Event> notice = x11::decode(eventType, message);
    if (!notice || notice->kind != x11::Event::Kind::property || notice->window != root_ ||
        notice->atom != activeAtom_) {
        return false;
    }
    // A property notice carries no value, so the active window is asked for afresh.
    const std::uint32_t active = x11::activeWindow();
    // None is the window manager between two windows, not a choice of the user's.
    if (active != 0 && !ours(active)) {
        elsewhere();
    }
    // False even after a match, so Qt still handles the notice.
    return false;
}

void OutsideMonitor::elsewhere() {
    // One change of focus can arrive from both sources, so the handler may run twice unless it
    // uninstalls the monitor.
    if (installed_ && handler_) {
        handler_();
    }
}

} // namespace rumo::ui
