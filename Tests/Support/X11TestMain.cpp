// GoogleTest's main for the real-window suites (files named *X11Tests.cpp): each run starts an Xvfb of its
// own and points Qt's xcb platform at it, so every suite, and every test CTest runs on its own, gets a fresh
// server with nothing else on it. RUMO_TEST_DISPLAY=:N uses a display that already runs instead (to watch
// a suite on a real one). Listing the tests needs no display and gets none.
#include "Support/XvfbServer.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::optional<rumo::test::XvfbServer> server;
    if (GTEST_FLAG_GET(list_tests)) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
        const char* chosen = std::getenv("RUMO_TEST_DISPLAY");
        if (chosen && *chosen) {
            setenv("DISPLAY", chosen, 1);
        } else {
            server.emplace();
            if (!server->running()) {
                std::fprintf(stderr, "%s\n", server->error().c_str());
                return 1;
            }
            setenv("DISPLAY", server->display().c_str(), 1);
            // No session bus comes with a server of our own: name one that is not there, or libdbus tries
            // to autolaunch one for this display, and that failure leaks its read buffer.
            setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/rumo-test-bus", 0);
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    int result = 0;
    {
        // The application goes first: Qt's xcb platform aborts when its server vanishes under it.
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
