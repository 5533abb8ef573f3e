/*
 * Reaches the X server through Qt's connection, looked up anew on each call, and reads window
 * properties over it. A null connection stands for no X11. displayAnswers alone opens a connection
 * of its own, so it needs no application object.
 */
#include "RumoUI/X11/Connection.h"

#include "RumoUI/X11/Xcb.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace rumo::x11 {

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

std::vector<std::uint32_t> values32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type, std::uint32_t longest) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, longest), nullptr));
    if (!reply || reply->type != type || reply->format != 32) {
        return {};
    }
    // The request counts `longest` in 32-bit units, but the value's length comes back in bytes:
    // three values are 12 bytes, and 12 / 4 = 3.
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

bool available() {
    return connection() != nullptr;
}

std::uint32_t rootWindow() {
    xcb_connection_t* c = connection();
    return c ? root(c) : noWindow;
}

int defaultScreen() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // A null name means DISPLAY. Zero is the failure result here, and the host string is allocated
    // for the caller to free.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        screen = 0;
    }
    std::free(host);
    return screen;
}

bool displayAnswers() {
    xcb_connection_t* own = xcb_connect(nullptr, nullptr);
    // xcb_connect hands back an object even when connecting failed, so the error code decides, and
    // the object is disconnected either way.
    const bool answers = own && xcb_connection_has_error(own) == 0;
    if (own) {
        xcb_disconnect(own);
    }
    return answers;
}

} // namespace rumo::x11
