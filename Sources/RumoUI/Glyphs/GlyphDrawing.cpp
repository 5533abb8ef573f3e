#include "RumoUI/Glyphs/GlyphArt.h"

#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>

namespace rumo::ui::GlyphArt {

namespace {

// Qt has no clip-to-mask: the colour goes into a copy of the mask's coverage, which is then drawn scaled.
QImage tinted(const QImage& mask, const QColor& color) {
    QImage ink(mask.size(), QImage::Format_ARGB32_Premultiplied);
    ink.fill(color);
    QPainter painter(&ink);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    return ink;
}

// Qt's smooth drawing samples bilinearly: fine down to half size, but past that it skips pixels and thin
// strokes break up. A mask more than twice the device's pixels is first area-averaged to twice them.
QImage withinHalving(const QImage& image, const QRectF& target, const QPainter& painter) {
    const QTransform device = painter.deviceTransform(); // includes the device's pixel ratio
    if (device.type() > QTransform::TxScale) {
        return image;
    }
    const QRectF pixels = device.mapRect(target);
    if (image.width() <= 2 * pixels.width() && image.height() <= 2 * pixels.height()) {
        return image;
    }
    const QSize size(std::max(1, qRound(2 * pixels.width())), std::max(1, qRound(2 * pixels.height())));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void drawMask(const SymbolMask& mask, Point centre, QPainter& painter, const QColor& color) {
    const QRectF target(centre.x - mask.size.width / 2, centre.y - mask.size.height / 2, mask.size.width,
                        mask.size.height);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, withinHalving(tinted(mask.image, color), target, painter));
    painter.restore();
}

void draw(const Glyph& glyph, const Rect& box, QPainter& painter, const QColor& color) {
    const double cx = box.midX();
    const double cy = box.midY();
    if (glyph.symbol()) {
        if (auto mask = symbolMask(glyph, box.width)) {
            drawMask(*mask, {cx, cy}, painter, color);
        }
        return;
    }
    const double u = box.width / 12;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(cx - 8 * u, cy - 8 * u);
    painter.scale(u, u);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path(glyph));
    painter.restore();
}

} // namespace rumo::ui::GlyphArt
