#pragma once
// A window of no Qt window's on the test's X server: what another program's window is to us. It can play
// what a window manager does when the user clicks it: name it the root's _NET_ACTIVE_WINDOW; and what a
// hostile client does to the windows below it: map and unmap itself as fast as the server takes it.

#include "Support/RealWindows.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace rumo::test {

class ForeignWindow {
public:
    ForeignWindow(std::int16_t x = 900, std::int16_t y = 600, std::uint16_t width = 200,
                  std::uint16_t height = 100)
        : connection_(x11Connection()) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        window_ = xcb_generate_id(connection_);
        const uint32_t values[] = {1}; // override-redirect: nothing manages it on bare Xvfb anyway
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, x, y, width, height, 0,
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

    // Unmapped and mapped again `times` times, ending mapped; a round trip now and then keeps the requests
    // at the server's pace.
    void churn(int times) const {
        for (int i = 1; i <= times; ++i) {
            xcb_unmap_window(connection_, window_);
            xcb_map_window(connection_, window_);
            if (i % 64 == 0) {
                std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
            }
        }
        xcb_flush(connection_);
    }
    // Churns in `rounds` of 200 with the event loop run between them, so that the test's own windows hear
    // of it as it goes, and ends unmapped; how many milliseconds it took.
    qint64 churnWithLoopRunning(int rounds) const {
        QElapsedTimer took;
        took.start();
        for (int round = 0; round < rounds; ++round) {
            churn(200);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        unmap();
        return took.elapsed();
    }
    void unmap() const {
        xcb_unmap_window(connection_, window_);
        xcb_flush(connection_);
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_window_t window_;
};

} // namespace rumo::test
