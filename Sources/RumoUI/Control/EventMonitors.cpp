/*
 * Tells its handlers about input to the application's own windows and about the user leaving for
 * another program. LocalMonitor filters Qt events, while OutsideMonitor joins two sources, Qt's
 * application state and property changes on the X root window, in elsewhere(). Both start in the
 * constructor and share one pattern: a flag that uninstall() clears once, so calling it again, as
 * the destructor does, changes nothing. The X helpers wait for the server's reply, free it, and
 * read a failed request as none.
 */
#include "RumoUI/Control/EventMonitors.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace rumo::ui {

namespace {

// Null when there is no application or Qt runs on a platform other than X11; OutsideMonitor then
// works from the application state alone.
xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The 0 asks the server to create the atom if nobody has yet, so it is valid even before a window
// manager uses the name.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// Asks for one 32-bit item from offset 0. A missing property has format 0 and fails the test, so
// it reads as None, like a failed request.
xcb_window_t activeWindow(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t property) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t window = XCB_WINDOW_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        std::memcpy(&window, xcb_get_property_value(reply), sizeof window);
    }
    std::free(reply);
    return window;
}

// The root's property changes reach this client only if it asked for them; Qt does, but say so anyway.
void watchRootProperties(xcb_connection_t* connection, xcb_window_t root) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr);
    if (attributes && !(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        // Setting a mask replaces this client's whole selection on the window, so the bits already
        // there are kept; writing the property bit alone would cut off the other root events Qt
        // asked for.
        const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    std::free(attributes);
}

// Looks one level up. A window directly under the root gives None, else ours() would take the root
// itself for one of our frames.
xcb_window_t parentOf(xcb_connection_t* connection, xcb_window_t window) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    xcb_window_t parent = XCB_WINDOW_NONE;
    if (tree && tree->parent != tree->root) {
        parent = tree->parent;
    }
    std::free(tree);
    return parent;
}

} // namespace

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
    // Only a QWindow answers true to isWindowType(), which makes the cast below valid.
    if (!installed_ || !watched->isWindowType()) {
        return false;
    }
    return handler_(*static_cast<QWindow*>(watched), *event);
}

OutsideMonitor::OutsideMonitor(std::function<void()> handler)
    : handler_(std::move(handler)) {
    // Inactive, hidden and suspended all count as having left.
    state_ = QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                              [this](Qt::ApplicationState state) {
                                  if (state != Qt::ApplicationActive) {
                                      elsewhere();
                                  }
                              });
    if (xcb_connection_t* connection = x11Connection()) {
        // The root of the connection's first screen. It stays 0 without a connection, which is how
        // uninstall() knows that no native filter was added.
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        activeAtom_ = atom(connection, "_NET_ACTIVE_WINDOW");
        watchRootProperties(connection, root_);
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
        if (root_ != 0 && QCoreApplication::instance()) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }
}

bool OutsideMonitor::ours(std::uint32_t window) {
    xcb_connection_t* connection = x11Connection();
    for (QWindow* candidate : QGuiApplication::allWindows()) {
        // winId() would create the native window of one that has none yet, so those are skipped.
        if (!candidate->handle()) {
            continue;
        }
        const auto id = static_cast<xcb_window_t>(candidate->winId());
        // If a window 0x50 sits in a frame 0x90, both ids count as ours. The caller rules out None
        // beforehand, because parentOf() may answer None too and the two would match.
        if (id == window || (connection && parentOf(connection, id) == window)) {
            return true;
        }
    }
    return false;
}

bool OutsideMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!installed_ || eventType != "xcb_generic_event_t" || activeAtom_ == XCB_ATOM_NONE) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, so it is masked off: 28 and 156 are both
    // a property notice.
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* notice = static_cast<const xcb_property_notify_event_t*>(message);
    if (notice->window != root_ || notice->atom != activeAtom_) {
        return false;
    }
    // The notice says only that the property changed, so its value is read now; with several
    // notices queued, the newest value counts.
    xcb_connection_t* connection = x11Connection();
    const xcb_window_t active =
        connection ? activeWindow(connection, root_, activeAtom_) : xcb_window_t(XCB_WINDOW_NONE);
    // None is the window manager between two windows, not a choice of the user's.
    if (active != XCB_WINDOW_NONE && !ours(active)) {
        elsewhere();
    }
    // False on every path: the filter only watches, and Qt still handles the event.
    return false;
}

// One departure can arrive from both sources. A handler that uninstalls the monitor hears of it
// once; one that does not must bear repeats.
void OutsideMonitor::elsewhere() {
    if (installed_ && handler_) {
        handler_();
    }
}

} // namespace rumo::ui
