/*
 * Keeps a separate top-level window glued to a panel. An event filter on the panel passes its
 * moves, resizes, shows and hides on to the halo, and each show is followed by a restack through
 * xcb, since the window manager does not handle this window. Every size change also renews the
 * mask that cuts the panel's area out of the halo.
 */
#include "RumoUI/Panel/HaloWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>

namespace rumo::ui {
namespace {

// Rounds the edges, not the size, so the right edge lands where it would on its own: x 10.4 with
// width 20.4 ends at 30.8 and becomes 10 to 31, width 21.
QRect wholePoints(Rect r) {
    const long left = std::lround(r.minX());
    const long top = std::lround(r.minY());
    return QRect(int(left), int(top), int(std::lround(r.maxX()) - left), int(std::lround(r.maxY()) - top));
}

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The ancestor of `window` that is a child of the root: the window manager's frame when it reparented it.
xcb_window_t topLevel(xcb_connection_t* connection, xcb_window_t window) {
    // Each step up is a round trip to the X server; the bound keeps the walk finite.
    for (int depth = 0; depth < 32; ++depth) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        // No reply means the query failed, for instance because the window is gone; the last
        // window reached is the best answer left.
        if (!tree) {
            return window;
        }
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_NONE) {
            return window;
        }
        window = parent;
    }
    return window;
}

} // namespace

HaloWindow::HaloWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , view_(new HaloView(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Rumo resize halo"));
}

Rect HaloWindow::frameAround(Rect panelFrame) {
    return panelFrame.insetBy(-HaloView::ring, -HaloView::ring);
}

Rect HaloWindow::frame() const {
    const QRect g = geometry();
    return {double(g.x()), double(g.y()), double(g.width()), double(g.height())};
}

void HaloWindow::setFrame(Rect frame) {
    const QRect target = wholePoints(frame);
    if (target != geometry()) {
        setGeometry(target);
        fillWithRing(); // a hidden window gets its resize event only when shown
    }
}

void HaloWindow::follow(QWidget* panel) {
    // Drops the old panel first, so the filter never sits on two panels at once.
    unfollow();
    if (!panel) {
        return;
    }
    panel_ = panel;
    panel->installEventFilter(this);
    // The halo is not the panel's child and would otherwise stay on screen after the panel is
    // destroyed.
    panelGone_ = connect(panel, &QObject::destroyed, this, [this] { hide(); });
    // Only visibility and stacking are taken over here. The frame stays as it is until setFrame is
    // called or the panel next moves or resizes.
    if (panel->isVisible()) {
        show();
        orderBelow(panel);
    }
}

void HaloWindow::unfollow() {
    if (panel_) {
        panel_->removeEventFilter(this);
    }
    // Otherwise the destruction of a panel no longer followed would still hide the halo.
    disconnect(panelGone_);
    panel_ = nullptr;
}

void HaloWindow::orderBelow(QWidget* panel) {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !panel || !panel->windowHandle() || !windowHandle()) {
        return;
    }
    // X11 restacks only against a sibling, a window with the same parent, so the panel's top-level
    // frame is named instead of the panel itself. The values must stand in the order of their mask
    // bits, sibling before stack mode.
    const uint32_t values[] = {topLevel(connection, xcb_window_t(panel->winId())), XCB_STACK_MODE_BELOW};
    const auto cookie = xcb_configure_window_checked(
        connection, xcb_window_t(winId()), XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    // A panel that is not our sibling (yet) is no error worth a log line: the next show restacks again.
    std::free(xcb_request_check(connection, cookie));
}

bool HaloWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            setFrame(frameAround(frameOf(*panel_)));
            break;
        case QEvent::Show:
            show();
            orderBelow(panel_);
            break;
        case QEvent::Hide:
            hide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HaloWindow::resizeEvent(QResizeEvent*) {
    fillWithRing();
}

void HaloWindow::fillWithRing() {
    view_->setGeometry(rect());
    // Only the ring belongs to the window: should anything ever raise the halo over the panel, it still
    // cannot take the panel's own pointer events.
    const int inset = int(HaloView::ring);
    const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
    // A halo 12 points wide or high, or less, has no inner rectangle; its mask is then the whole
    // window.
    setMask(inner.isValid() ? QRegion(rect()) - QRegion(inner) : QRegion(rect()));
}

Rect frameOf(const QWidget& window) {
    const QRect g = window.frameGeometry();
    return {double(g.x()), double(g.y()), double(g.width()), double(g.height())};
}

} // namespace rumo::ui
