#include "RumoUI/Surface/Compositor.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace rumo::ui {
namespace {

std::unique_ptr<Compositor>& installed() {
    static std::unique_ptr<Compositor> compositor;
    return compositor;
}

// The screen part of the display name Qt connected with ("host:display.screen"), 0 when it has none.
int defaultScreen() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        screen = 0;
    }
    std::free(host);
    return screen;
}

} // namespace

bool Compositor::active() {
    if (const auto& compositor = installed()) {
        return compositor->running();
    }
    return X11Compositor().running();
}

void Compositor::install(std::unique_ptr<Compositor> compositor) {
    installed() = std::move(compositor);
}

bool X11Compositor::running() const {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return false;
    }
    const std::string name = "_NET_WM_CM_S" + std::to_string(defaultScreen());
    // An atom nobody made yet is a selection nobody owns.
    auto atomCookie = xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.c_str());
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, atomCookie, nullptr);
    if (!atom) {
        return false;
    }
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE) {
        return false;
    }
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

} // namespace rumo::ui
