#pragma once
// A window of no Qt window's on the test's X server: what another program's window is to us. It can play
// what a window manager does when the user clicks it: name it the root's _NET_ACTIVE_WINDOW.

#include "Support/RealWindows.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace rumo::test {

class ForeignWindow {
public:
    ForeignWindow()
        : connection_(x11Connection()) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        window_ = xcb_generate_id(connection_);
        const uint32_t values[] = {1}; // override-redirect: nothing manages it on bare Xvfb anyway
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 900, 600, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                          values);
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
    }
    ~ForeignWindow() {
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    xcb_window_t id() const { return window_; }

    // What a window manager does when the user clicks another program's window.
    void becomeActive() const {
        const char* name = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom->atom, XCB_ATOM_WINDOW, 32, 1,
                            &window_);
        std::free(atom);
        xcb_flush(connection_);
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_window_t window_;
};

} // namespace rumo::test
