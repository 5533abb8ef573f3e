#pragma once
// What real-window suites (the *X11Tests.cpp files, each on an Xvfb of its own) need around Qt: xdotool for
// the pointer and for window queries, the X server's stacking order, and screenshots people can look at.

#include "Support/EventLoop.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace rumo::test {

// Runs xdotool and returns what it printed; nothing when it failed or took over ten seconds. Pointer
// commands go to the X server, so the events wait in the queue until the test spins its loop.
inline std::optional<QString> xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Moves the pointer to a point on the screen and waits until it is there.
inline bool movePointer(QPoint to) {
    return xdotool({"mousemove", "--sync", QString::number(to.x()), QString::number(to.y())}).has_value();
}

// Moves the pointer and clicks the button (1 left, 3 right) there.
inline bool clickAt(QPoint at, int button = 1) {
    return movePointer(at) && xdotool({"click", QString::number(button)}).has_value();
}

// A window's position on the screen and its size, as xdotool reads them from the server; invalid when it
// could not tell.
inline QRect windowGeometry(WId window) {
    const QString shell =
        xdotool({"getwindowgeometry", "--shell", QString::number(window)}).value_or(QString());
    int x = 0, y = 0, width = -1, height = -1;
    for (const QString& line : shell.split('\n')) {
        const QString value = line.section('=', 1);
        if (line.startsWith("X=")) {
            x = value.toInt();
        } else if (line.startsWith("Y=")) {
            y = value.toInt();
        } else if (line.startsWith("WIDTH=")) {
            width = value.toInt();
        } else if (line.startsWith("HEIGHT=")) {
            height = value.toInt();
        }
    }
    return width < 0 || height < 0 ? QRect() : QRect(x, y, width, height);
}

inline xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
// The event mask our connection asks the server for on a window; 0 when it cannot be read.
inline std::uint32_t eventMask(WId window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return 0;
    }
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, static_cast<xcb_window_t>(window)), nullptr);
    const std::uint32_t mask = reply ? reply->your_event_mask : 0;
    std::free(reply);
    return mask;
}

// The root window's children from the bottom of the stack to the top.
inline std::vector<WId> stackingOrder() {
    std::vector<WId> order;
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return order;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
    if (!tree) {
        return order;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        order.push_back(children[i]);
    }
    std::free(tree);
    return order;
}

// Waits until the window is shown and Qt has had its first expose from the server.
inline bool exposed(QWidget& window) {
    return eventually([&] { return window.windowHandle() && window.windowHandle()->isExposed(); });
}

// The whole screen as it is now, also written to pictures/<folder>/<name>.png in the build folder.
inline QImage screenshot(const QString& folder, const QString& name) {
    const QString path = QStringLiteral(RUMO_BINARY_DIR "/pictures/") + folder;
    QDir().mkpath(path);
    QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.save(path + "/" + name + ".png");
    return image;
}

} // namespace rumo::test
