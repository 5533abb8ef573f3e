// A pale figure with closed eyes and an amber nose against a night sky with two stars, in a rounded square.
// Drawn in a 100 x 100 unit design space, y down like the image itself.
#include "RumoUI/Glyphs/Logo.h"

#include <QColorSpace>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace rumo::ui::Logo {

namespace {

const QColor night(0x1A, 0x20, 0x36); // the sky's foot, the eyes
const QColor cream(0xF5, 0xF2, 0xEA); // stars and body
const QColor amber(0xE9, 0xA9, 0x3B); // the nose
const QColor dusk(0x34, 0x40, 0x6B);  // the sky's top
const QColor paleFace(0xE7, 0xE3, 0xD9);

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QPainterPath body() {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(50, 28);
    path.cubicTo(66, 28, 75, 39, 75, 53);
    path.cubicTo(75, 64, 79, 76, 81, 95);
    path.lineTo(19, 95);
    path.cubicTo(21, 76, 25, 64, 25, 53);
    path.cubicTo(25, 39, 34, 28, 50, 28);
    path.closeSubpath();
    return path;
}

QPainterPath face() {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(50, 44);
    path.cubicTo(46, 38, 36, 37, 31, 43);
    path.cubicTo(27, 49, 30, 58, 38, 59);
    path.cubicTo(44, 60, 48, 57, 50, 53);
    path.cubicTo(52, 57, 56, 60, 62, 59);
    path.cubicTo(70, 58, 73, 49, 69, 43);
    path.cubicTo(64, 37, 54, 38, 50, 44);
    path.closeSubpath();
    return path;
}

QPainterPath eyes() {
    QPainterPath path;
    path.moveTo(34.5, 48.5);
    path.quadTo(39.5, 53, 44.5, 48.5);
    path.moveTo(55.5, 48.5);
    path.quadTo(60.5, 53, 65.5, 48.5);
    return path;
}

QPainterPath nose() {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(47.6, 54.5);
    path.lineTo(52.4, 54.5);
    path.lineTo(50, 59);
    path.closeSubpath();
    return path;
}

} // namespace

std::optional<QImage> appIcon(int pixels) {
    if (pixels <= 0) {
        return std::nullopt;
    }
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return std::nullopt;
    }
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels / 100.0, pixels / 100.0);

    // The sky fills the whole square; the rounded tile is cut out of everything at the end. Clipping each
    // shape instead would count the tile's soft edge once per shape: edge pixels too faint or too strong.
    QLinearGradient sky(QPointF(0, 9.8), QPointF(0, 90.2));
    sky.setColorAt(0, dusk);
    sky.setColorAt(1, night);
    painter.fillRect(QRectF(0, 0, 100, 100), sky);

    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(cream, 0.7));
    painter.drawEllipse(QRectF(74.9, 24.9, 2.2, 2.2));
    painter.setBrush(withAlpha(cream, 0.5));
    painter.drawEllipse(QRectF(22.2, 29.2, 1.6, 1.6));

    painter.setBrush(cream);
    painter.drawPath(body());
    painter.setBrush(paleFace);
    painter.drawPath(face());

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(night, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(eyes());

    painter.setBrush(amber);
    painter.setPen(QPen(amber, 1.2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(nose());

    QImage tile(image.size(), QImage::Format_ARGB32_Premultiplied);
    if (tile.isNull()) {
        return std::nullopt;
    }
    tile.fill(Qt::transparent);
    {
        QPainter cutter(&tile);
        cutter.setRenderHint(QPainter::Antialiasing);
        cutter.scale(pixels / 100.0, pixels / 100.0);
        QPainterPath square;
        square.setFillRule(Qt::WindingFill);
        square.addRoundedRect(QRectF(9.8, 9.8, 80.4, 80.4), 18.1, 18.1);
        cutter.fillPath(square, Qt::black);
    }
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, tile);
    painter.end();
    return image;
}

} // namespace rumo::ui::Logo
