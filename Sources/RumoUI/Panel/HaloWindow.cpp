/*
 * Keeps a ring-shaped top-level window around a followed panel. An event filter on the panel
 * repeats its moves, resizes, shows and hides here. Geometry goes through setFrame, which rounds
 * to whole points and refits the view and the mask. follow() itself does not place the halo, so
 * its frame stays as last set until the panel moves or resizes.
 */
#include "RumoUI/Panel/HaloWindow.h"

#include "RumoUI/X11/Connection.h"
#include "RumoUI/X11/Stacking.h"

#include <QEvent>
#include <QRegion>

#include <cmath>

namespace rumo::ui {
namespace {

// Rounds the edges, not the width, so the far edge stays within half a point: x 10.4 with width
// 20.3 ends at 30.7, giving 10 to 31 and width 21, where rounding the width would give 20.
QRect wholePoints(Rect r) {
    const long left = std::lround(r.minX());
    const long top = std::lround(r.minY());
    return QRect(int(left), int(top), int(std::lround(r.maxX()) - left), int(std::lround(r.maxY()) - top));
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
    // Dropping the previous panel first keeps its filter and destroyed connection from still
    // driving the halo. A null panel therefore just stops the following, without hiding anything.
    unfollow();
    if (!panel) {
        return;
    }
    panel_ = panel;
    panel->installEventFilter(this);
    panelGone_ = connect(panel, &QObject::destroyed, this, [this] { hide(); });
    if (panel->isVisible()) {
        show();
        // Must come after show(), which creates the native window that orderBelow needs.
        orderBelow(panel);
    }
}

void HaloWindow::unfollow() {
    // The QPointer is null once the panel is destroyed, so a dead panel is not touched.
    if (panel_) {
        panel_->removeEventFilter(this);
    }
    disconnect(panelGone_);
    panel_ = nullptr;
}

void HaloWindow::orderBelow(QWidget* panel) {
    // The handles are checked before winId(), which would otherwise create a native window as a
    // side effect.
    if (!x11::available() || !panel || !panel->windowHandle() || !windowHandle()) {
        return;
    }
    x11::orderBelow(x11::id(winId()), x11::id(panel->winId()));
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
    // The event is only observed; the base returns false, so the panel still handles it.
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
    // A 212 by 312 halo leaves a 200 by 300 hole. At 12 points or less on a side the inner
    // rectangle is invalid and the whole window is kept.
    setMask(inner.isValid() ? QRegion(rect()) - QRegion(inner) : QRegion(rect()));
}

// Includes any window manager decoration, so the ring lies outside a title bar.
Rect frameOf(const QWidget& window) {
    const QRect g = window.frameGeometry();
    return {double(g.x()), double(g.y()), double(g.width()), double(g.height())};
}

} // namespace rumo::ui
