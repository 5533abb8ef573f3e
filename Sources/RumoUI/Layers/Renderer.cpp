#include "RumoUI/Layers/Renderer.h"

#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Layers/QtGeometry.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace rumo::ui {

namespace {

// Buffers past this many pixels are not made; such a layer is not drawn.
constexpr int largestBuffer = 4096 * 4096;
// Culls nothing, and stays within int range in device pixels.
constexpr QRectF unclipped(-1e7, -1e7, 2e7, 2e7);

QPainterPath roundedBounds(const Rect& bounds, double radius) {
    QPainterPath path;
    path.addRoundedRect(toQt(bounds), radius, radius);
    return path;
}

} // namespace

void Renderer::render(QPainter& painter, const Layer& layer, double t) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QTransform base = painter.worldTransform();
    QTransform toDevice = base.inverted() * painter.deviceTransform();
    QRectF clip = painter.hasClipping() ? base.mapRect(painter.clipBoundingRect()) : unclipped;
    draw({painter, t, toDevice, clip}, layer, base, 1);
    painter.restore();
}

void Renderer::render(QPainter& painter, const Layer& layer, double t, std::span<const Rect> damaged) {
    if (damaged.empty()) {
        return;
    }
    painter.save();
    // A region holds whole numbers: build it in device pixels, so half points at scale 2 stay exact.
    QTransform base = painter.worldTransform();
    QTransform toDevice = base.inverted() * painter.deviceTransform();
    QRegion region;
    for (const Rect& rect : damaged) {
        region += toDevice.mapRect(toQt(rect)).toAlignedRect();
    }
    painter.setWorldTransform(toDevice.inverted());
    painter.setClipRegion(region, Qt::IntersectClip);
    painter.setWorldTransform(base);
    render(painter, layer, t);
    painter.restore();
}

void Renderer::draw(const Pass& pass, const Layer& layer, const QTransform& parent, double opacity) {
    if (layer.hidden_) {
        return;
    }
    LayerValues v = presentation(layer, pass.t);
    opacity *= v.opacity;
    if (!(opacity > 0)) {
        return;
    }
    QTransform map = layer.localTransform(v) * parent;
    if (layer.masksToBounds_ || !layer.mask_.isNull()) {
        drawBuffered(pass, layer, v, map, opacity);
        return;
    }
    if (map.mapRect(toQt(layer.inkBounds())).intersects(pass.clip)) {
        pass.painter.setWorldTransform(map);
        pass.painter.setOpacity(opacity);
        drawSelf(pass.painter, layer, v);
    }
    for (const auto& sublayer : layer.sublayers_) {
        draw(pass, *sublayer, map, opacity);
    }
}

void Renderer::drawSelf(QPainter& painter, const Layer& layer, const LayerValues& v) {
    if (v.backgroundColor.alpha() > 0) {
        if (layer.cornerRadius_ > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(v.backgroundColor);
            painter.drawRoundedRect(toQt(layer.bounds_), layer.cornerRadius_, layer.cornerRadius_);
        } else {
            painter.fillRect(toQt(layer.bounds_), v.backgroundColor);
        }
    }
    drawContents(painter, layer, v);
    layer.paintContent(painter, v);
}

void Renderer::drawContents(QPainter& painter, const Layer& layer, const LayerValues& v) {
    const QImage& now = layer.contents_;
    if (v.fadeFrom == nullptr || v.fadeProgress >= 1) {
        if (!now.isNull()) {
            painter.drawImage(toQt(layer.bounds_), now);
        }
        return;
    }
    if (crossFade(layer.fadeScratch_, *v.fadeFrom, now, v.fadeProgress)) {
        painter.drawImage(toQt(layer.bounds_), layer.fadeScratch_);
    }
}

bool Renderer::crossFade(QImage& buffer, const QImage& old, const QImage& now, double p) {
    QSize size = now.isNull() ? old.size() : now.size();
    if (size.isEmpty()) {
        return false;
    }
    if (buffer.size() != size) {
        buffer = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    buffer.fill(Qt::transparent);
    if (!old.isNull()) {
        QPainter copy(&buffer);
        copy.setRenderHint(QPainter::SmoothPixmapTransform);
        copy.drawImage(QRectF(0, 0, size.width(), size.height()), old);
    }
    // old × (1 − p) + new × p on premultiplied bytes, as the Plus composition mode would: opaque pixels
    // stay opaque throughout and old pixels under transparent new ones fade out. Summed by hand because
    // Qt's Plus under a constant opacity scales the source's alpha twice.
    QImage fresh = now.isNull() || now.format() == QImage::Format_ARGB32_Premultiplied
                       ? now
                       : now.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    auto weight = static_cast<unsigned>(std::lround(std::clamp(p, 0.0, 1.0) * 256));
    for (int y = 0; y < size.height(); ++y) {
        uchar* out = buffer.scanLine(y);
        const uchar* in = fresh.isNull() ? nullptr : fresh.constScanLine(y);
        for (int i = 0; i < size.width() * 4; ++i) {
            unsigned sum = out[i] * (256 - weight) + (in != nullptr ? in[i] * weight : 0) + 128;
            out[i] = static_cast<uchar>(std::min(sum >> 8, 255U));
        }
    }
    return true;
}

void Renderer::drawBuffered(const Pass& pass, const Layer& layer, const LayerValues& v, const QTransform& map,
                            double opacity) {
    QTransform toPixels = map * pass.toDevice;
    QRect pixels = toPixels.mapRect(toQt(layer.bounds_)).toAlignedRect();
    QRect visible = pixels.intersected(pass.toDevice.mapRect(pass.clip).toAlignedRect());
    if (visible.isEmpty() || static_cast<long long>(pixels.width()) * pixels.height() > largestBuffer) {
        return;
    }
    QImage& buffer = layer.scratch_;
    if (buffer.size() != pixels.size()) {
        buffer = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    }
    buffer.fill(Qt::transparent);
    {
        QPainter inner(&buffer);
        inner.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QTransform local = toPixels * QTransform::fromTranslate(-pixels.x(), -pixels.y());
        inner.setWorldTransform(local);
        drawSelf(inner, layer, v);
        Pass sub{inner, pass.t, QTransform(), QRectF(buffer.rect())};
        for (const auto& sublayer : layer.sublayers_) {
            draw(sub, *sublayer, local, 1);
        }
        // Clear what lies outside the (rounded) bounds; antialiased, so the edge keeps its coverage.
        double radius = layer.masksToBounds_ ? layer.cornerRadius_ : 0;
        if (layer.outsideBounds_ != layer.bounds_ || layer.outsideRadius_ != radius) {
            const Rect& b = layer.bounds_;
            QPainterPath outside;
            outside.addRect(toQt(b.insetBy(-b.width - 2, -b.height - 2)));
            outside.addPath(roundedBounds(b, radius));
            outside.setFillRule(Qt::OddEvenFill);
            layer.outside_ = outside;
            layer.outsideBounds_ = b;
            layer.outsideRadius_ = radius;
        }
        inner.setWorldTransform(local);
        inner.setCompositionMode(QPainter::CompositionMode_Clear);
        inner.fillPath(layer.outside_, Qt::black);
        if (!layer.mask_.isNull()) {
            inner.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            inner.drawImage(toQt(layer.bounds_), layer.mask_);
        }
    }
    // The buffer is in device pixels: draw it 1:1.
    pass.painter.setWorldTransform(pass.toDevice.inverted());
    pass.painter.setOpacity(opacity);
    pass.painter.drawImage(QRectF(pixels), buffer, QRectF(buffer.rect()));
}

} // namespace rumo::ui
