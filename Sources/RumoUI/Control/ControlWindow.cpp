#include "RumoUI/Control/ControlWindow.h"

#include "RumoUI/Control/ControlLayout.h"
#include "RumoUI/Theme/PanelStyle.h"
#include "RumoUI/X11/Connection.h"
#include "RumoUI/X11/Stacking.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace rumo::ui {

namespace {

QPainterPath backdropPath(const QRectF& bounds) {
    QPainterPath path;
    path.addRoundedRect(bounds, ControlLayout::backdropRadius, ControlLayout::backdropRadius);
    return path;
}

} // namespace

ControlWindow::ControlWindow()
    : RoundedWindow(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                        Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint,
                    ControlLayout::backdropRadius) {
    setWindowTitle(QStringLiteral("Rumo controls"));
}

DynamicColor ControlWindow::backdropColor(bool translucent) {
    const double alpha = translucent ? 0.94 : 1;
    return PanelStyle::dynamic(0xF4F4F6, 0x26282E, alpha, alpha);
}

void ControlWindow::takeFocus() {
    // Qt would ask with the time of the last event it saw, which the server refuses when the focus moved
    // since (the pop-up opened from the tray, by a message on the bus).
    if (!windowHandle() || !x11::focus(x11::id(winId()))) {
        activateWindow();
    }
}

void ControlWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF bounds(rect());
    painter.fillPath(backdropPath(bounds), backdropColor(translucent()).resolved());
    // A hairline edge keeps the pop-up apart from a backdrop of the same colour.
    painter.setPen(QPen(PanelStyle::cardEdgeColor.resolved(), 1));
    painter.drawPath(backdropPath(bounds.adjusted(0.5, 0.5, -0.5, -0.5)));
}

} // namespace rumo::ui
