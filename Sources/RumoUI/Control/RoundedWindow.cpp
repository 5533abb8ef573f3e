#include "RumoUI/Control/RoundedWindow.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>

namespace rumo::ui {

RoundedWindow::RoundedWindow(Qt::WindowFlags flags, double cornerRadius)
    : QWidget(nullptr, flags)
    , radius_(cornerRadius) {
    // Before the native window exists: it needs a visual with alpha.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void RoundedWindow::setTranslucent(bool translucent) {
    if (translucent_ != translucent) {
        translucent_ = translucent;
        updateMask(size());
        update();
    }
}

void RoundedWindow::setFrame(const QRect& frame) {
    if (frame == geometry()) {
        return;
    }
    // The shape goes first, made for the new size, so no frame shows the old shape on the new size. Set
    // after a shown window grew, it left the grown part deaf to the pointer until the pointer moved again
    // (seen on Xvfb): presses there went to the window beneath.
    updateMask(frame.size());
    setGeometry(frame);
}

void RoundedWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMask(size());
}

void RoundedWindow::updateMask(QSize size) {
    if (translucent_ || size.isEmpty()) {
        clearMask();
        return;
    }
    QBitmap bitmap(size);
    bitmap.fill(Qt::color0);
    QPainter painter(&bitmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius_, radius_);
    painter.drawPath(path);
    painter.end();
    const QRegion region(bitmap);
    if (region != mask()) {
        setMask(region);
    }
}

} // namespace rumo::ui
