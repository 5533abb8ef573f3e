/*
 * Takes a shown window's exposes out of the native event stream, sums their rectangles in exposed_
 * and lets repaint_ turn the sum into one update. flood_ counts them as they come, and switches
 * the server's exposure notices off and on again around a pause.
 */
#include "RumoApp/PanelWindow/ExposeCoalescer.h"

#include "RumoUI/X11/Connection.h"
#include "RumoUI/X11/Events.h"

#include <QCoreApplication>
#include <QWindow>

namespace rumo::app {

ExposeCoalescer::ExposeCoalescer(QWidget* window)
    : window_(window)
    , repaint_(gap,
               [this] {
                   if (window_ && !exposed_.isEmpty()) {
                       // Device pixels to the widget's points, rounded outwards.
                       const qreal ratio = window_->devicePixelRatioF();
                       QRegion points;
                       // At ratio 1.5 a rectangle from pixel 10 to 20 covers points 6.67 to 13.33
                       // and becomes 6 to 14; rounding inwards would leave stale edges.
                       for (const QRect& r : exposed_) {
                           points +=
                               QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio)
                                   .toAlignedRect();
                       }
                       window_->update(points);
                   }
                   exposed_ = QRegion();
               })
    , flood_([this] { follow(false); },
             [this] {
                 // Asked for again before the repaint, so that damage from here on is reported.
                 follow(true);
                 if (window_) {
                     window_->update();
                 }
             }) {
    if (x11::available()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

ExposeCoalescer::~ExposeCoalescer() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
}

void ExposeCoalescer::follow(bool follow) {
    // internalWinId, unlike winId, does not create a native window when there is none yet.
    if (window_ && window_->internalWinId()) {
        x11::followNotices(x11::id(window_->internalWinId()), x11::Notices::exposure, follow);
    }
}

bool ExposeCoalescer::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    const std::optional<x11::Event> expose = window_ ? x11::decode(eventType, message) : std::nullopt;
    if (!expose || expose->kind != x11::Event::Kind::expose) {
        return false;
    }
    const QWindow* handle = window_->windowHandle();
    // The filter is installed on the application and so meets other windows' events too. Returning
    // false hands the event on to Qt.
    if (expose->window != x11::id(window_->internalWinId()) || !handle || !handle->isExposed() ||
        !window_->isVisible() || !window_->testAttribute(Qt::WA_Mapped)) {
        return false;
    }
    if (!flood_.heard()) {
        return true; // queued before the pause; the resume repaints everything
    }
    exposed_ += expose->rect;
    repaint_.request();
    return true;
}

} // namespace rumo::app
