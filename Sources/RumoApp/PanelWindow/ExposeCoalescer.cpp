#include "RumoApp/PanelWindow/ExposeCoalescer.h"

#include "RumoApp/PanelWindow/X11Window.h"

#include <QCoreApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace rumo::app {

ExposeCoalescer::ExposeCoalescer(QWidget* window)
    : window_(window)
    , repaint_(gap, [this] {
        if (window_ && !exposed_.isEmpty()) {
            // Device pixels to the widget's points, rounded outwards.
            const qreal ratio = window_->devicePixelRatioF();
            QRegion points;
            for (const QRect& r : exposed_) {
                points += QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio)
                              .toAlignedRect();
            }
            window_->update(points);
        }
        exposed_ = QRegion();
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

bool ExposeCoalescer::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !window_) {
        return false;
    }
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_EXPOSE) {
        return false;
    }
    auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
    const QWindow* handle = window_->windowHandle();
    if (expose->window != static_cast<xcb_window_t>(window_->internalWinId()) || !handle ||
        !handle->isExposed() || !window_->isVisible() || !window_->testAttribute(Qt::WA_Mapped)) {
        return false;
    }
    exposed_ += QRect(expose->x, expose->y, expose->width, expose->height);
    repaint_.request();
    return true;
}

} // namespace rumo::app
