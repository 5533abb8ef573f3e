/*
 * Walks a layer tree from the top down, multiplying opacity and chaining transforms, and sends
 * each visible layer down one of two routes. Most draw straight to the painter through drawOwn,
 * which may composite a kept raster; those with a mask or rounded clipping go to drawClipped,
 * which first draws the layer and its sublayers into a buffer. A Pass carries the painter, time,
 * device mapping and clip, and each buffer gets a new one. Rasters, buffers, masks and paths are
 * kept on the layers and change even through const references, so a tree must be painted by one
 * thread at a time.
 */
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
// Qt hands image draws of this many rows or more to its thread pool, which costs several times the draw
// itself at these sizes (about 10 µs against 1.3 µs for a 20 × 96 pixel image); bands stay below.
constexpr int threadedRows = 96;
constexpr int bandRows = 64;
// Culls nothing, and stays within int range in device pixels.
constexpr QRectF unclipped(-1e7, -1e7, 2e7, 2e7);

} // namespace

void Renderer::drawImage(QPainter& painter, const QRectF& target, const QImage& image) {
    int rows = image.height();
    // Also takes a null image, whose 0 rows would otherwise divide the height below.
    if (rows < threadedRows) {
        painter.drawImage(target, image);
        return;
    }
    double scaleY = target.height() / rows;
    // An image of 150 rows goes out as 64, 64 and 22, each band starting where the last one ended.
    for (int top = 0; top < rows; top += bandRows) {
        int band = std::min(bandRows, rows - top);
        painter.drawImage(QRectF(target.x(), target.y() + top * scaleY, target.width(), band * scaleY), image,
                          QRectF(0, top, image.width(), band));
    }
}

void Renderer::render(QPainter& painter, const Layer& layer, double t) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QTransform base = painter.worldTransform();
    // Qt's deviceTransform() includes the world transform; taking base out leaves the rest, such
    // as a device scale of 2.
    QTransform toDevice = base.inverted() * painter.deviceTransform();
    // The painter reports its clip in logical coordinates; base brings it into the space that the
    // layers' maps lead to.
    QRectF clip = painter.hasClipping() ? base.mapRect(painter.clipBoundingRect()) : unclipped;
    draw({painter, t, toDevice, clip}, layer, base, 1, false);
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
    // Undoing toDevice makes logical coordinates equal device pixels, the units of the region.
    // Base must be back before render() below, which reads it again.
    painter.setWorldTransform(toDevice.inverted());
    painter.setClipRegion(region, Qt::IntersectClip);
    painter.setWorldTransform(base);
    render(painter, layer, t);
    painter.restore();
}

void Renderer::draw(const Pass& pass, const Layer& layer, const QTransform& parent, double opacity,
                    bool moving) {
    if (layer.hidden_) {
        return;
    }
    const LayerValues& v = layer.presentedAt(pass.t);
    moving = moving || !layer.animations_.empty();
    opacity *= v.opacity;
    // Written as a negation so that NaN stops here too. The sublayers go as well, since their
    // opacity is a product with this one: 0.5 inside 0.5 draws at 0.25.
    if (!(opacity > 0)) {
        return;
    }
    // Qt applies the left factor first: layer to superlayer, then onward by the superlayer's map.
    QTransform map = layer.localTransform(v) * parent;
    if (!layer.mask_.isNull() || (layer.masksToBounds_ && layer.cornerRadius_ > 0)) {
        drawClipped(pass, layer, v, map, opacity, moving);
        return;
    }
    // Square corners: a clip rectangle does.
    bool clips = layer.masksToBounds_;
    if (clips) {
        // Only a clipping layer may drop its sublayers on this test. Without clipping they can
        // reach outside its bounds, so the walk goes on even when the layer's own drawing is
        // culled.
        if (!map.mapRect(toQt(layer.bounds_)).intersects(pass.clip)) {
            return;
        }
        pass.painter.save();
        pass.painter.setWorldTransform(map);
        // The clip stays where it is when later calls change the world transform, so it holds for
        // the sublayers until restore().
        pass.painter.setClipRect(toQt(layer.bounds_), Qt::IntersectClip);
    }
    if (map.mapRect(toQt(layer.inkBounds())).intersects(pass.clip)) {
        drawOwn(pass, layer, v, map, opacity, moving);
    }
    for (const auto& sublayer : layer.sublayers_) {
        draw(pass, *sublayer, map, opacity, moving);
    }
    if (clips) {
        pass.painter.restore();
    }
}

const QPainterPath& Renderer::boundsPath(const Layer& layer) {
    // The path is in layer coordinates, so moving or scaling the layer does not make it stale.
    if (layer.clipBounds_ != layer.bounds_ || layer.clipRadius_ != layer.cornerRadius_) {
        QPainterPath path;
        if (layer.cornerRadius_ > 0) {
            path.addRoundedRect(toQt(layer.bounds_), layer.cornerRadius_, layer.cornerRadius_);
        } else {
            path.addRect(toQt(layer.bounds_));
        }
        layer.clipPath_ = path;
        layer.clipBounds_ = layer.bounds_;
        layer.clipRadius_ = layer.cornerRadius_;
    }
    return layer.clipPath_;
}

void Renderer::drawOwn(const Pass& pass, const Layer& layer, const LayerValues& v, const QTransform& map,
                       double opacity, bool moving) {
    const LayerValues& m = layer.model_;
    bool vector = layer.hasContent() || (layer.cornerRadius_ > 0 && v.backgroundColor.alpha() > 0);
    // A look that animates changes every frame: a raster of it would never be used twice.
    bool animatedLook = v.fadeFrom != nullptr || v.backgroundColor != m.backgroundColor ||
                        v.strokeColor != m.strokeColor || v.strokeEnd != m.strokeEnd ||
                        v.foregroundColor != m.foregroundColor;
    QTransform device = map * pass.toDevice;
    // A kind's own raster holds its own drawing only: not with a background or contents under it.
    if (v.backgroundColor.alpha() == 0 && layer.contents_.isNull() && v.fadeFrom == nullptr) {
        // The painter now works in device pixels, and paintRaster gets the layer's mapping as an
        // argument. If it returns false, both later routes set transform and opacity again.
        pass.painter.setWorldTransform(pass.toDevice.inverted());
        pass.painter.setOpacity(opacity);
        if (layer.paintRaster(pass.painter, device, v, moving)) {
            return;
        }
    }
    // The extra pixel on each side leaves room for soft edges: ink from 10.2 to 20.7 aligns to 10
    // to 21, then grows to 9 to 22.
    QRect pixels = device.mapRect(toQt(layer.inkBounds())).toAlignedRect().adjusted(-1, -1, 1, 1);
    // Drawn directly when a raster would not pay or would be too large. The product is widened
    // first, as 50000 × 50000 overflows an int.
    if (!vector || animatedLook || pixels.isEmpty() ||
        static_cast<long long>(pixels.width()) * pixels.height() > largestBuffer) {
        pass.painter.setWorldTransform(map);
        pass.painter.setOpacity(opacity);
        drawSelf(pass.painter, layer, v);
        return;
    }
    Layer::Raster& raster = layer.raster_;
    // Device pixels moved since the raster was made. At rest, going from 10.25 to 13.25 can reuse
    // it; going to 13.5 cannot.
    QPointF shift(device.dx() - raster.device.dx(), device.dy() - raster.device.dy());
    auto whole = [](double d) { return std::fabs(d - std::round(d)) < 1e-6; };
    // Moving, the raster may land between pixels (filtered, as a moving layer is); at rest it must not.
    bool reusable = !raster.image.isNull() && raster.look == layer.look_ &&
                    raster.device.m11() == device.m11() && raster.device.m22() == device.m22() &&
                    (moving || (whole(shift.x()) && whole(shift.y())));
    if (!reusable) {
        if (raster.image.size() != pixels.size()) {
            raster.image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        }
        // A kept image still holds the old drawing, and a new one starts with undefined pixels.
        raster.image.fill(Qt::transparent);
        QPainter painter(&raster.image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // Moves the corner of the pixel rectangle to the image's origin; raster.origin records
        // where it goes back.
        painter.setWorldTransform(device * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
        drawSelf(painter, layer, v);
        raster.look = layer.look_;
        raster.device = device;
        raster.origin = pixels.topLeft();
        // The raster now matches this exact position, so the distance from the old one must not be
        // added.
        shift = {};
    }
    pass.painter.setWorldTransform(pass.toDevice.inverted());
    pass.painter.setOpacity(opacity);
    drawImage(pass.painter, QRectF(QPointF(raster.origin) + shift, QSizeF(raster.image.size())),
              raster.image);
}

void Renderer::drawSelf(QPainter& painter, const Layer& layer, const LayerValues& v) {
    // Back to front: background, contents, then the layer's own drawing. Opacity is left to the
    // callers.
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
            drawImage(painter, toQt(layer.bounds_), now);
        }
        return;
    }
    if (crossFade(layer.fadeScratch_, *v.fadeFrom, now, v.fadeProgress)) {
        drawImage(painter, toQt(layer.bounds_), layer.fadeScratch_);
    }
}

bool Renderer::crossFade(QImage& buffer, const QImage& old, const QImage& now, double p) {
    // The old image is stretched to the new one's size. With no new contents the old size serves,
    // and the old image fades to nothing.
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
        drawImage(copy, QRectF(0, 0, size.width(), size.height()), old);
    }
    // old × (1 − p) + new × p on premultiplied bytes, as the Plus composition mode would: opaque pixels
    // stay opaque throughout and old pixels under transparent new ones fade out. Summed by hand because
    // Qt's Plus under a constant opacity scales the source's alpha twice.
    QImage fresh = now.isNull() || now.format() == QImage::Format_ARGB32_Premultiplied
                       ? now
                       : now.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Weights are in 256ths so that a shift can divide: p = 0.25 gives 64 to the new image and 192
    // to the old.
    auto weight = static_cast<unsigned>(std::lround(std::clamp(p, 0.0, 1.0) * 256));
    for (int y = 0; y < size.height(); ++y) {
        uchar* out = buffer.scanLine(y);
        const uchar* in = fresh.isNull() ? nullptr : fresh.constScanLine(y);
        for (int i = 0; i < size.width() * 4; ++i) {
            // The 128 rounds to nearest. Old 200 and new 100 at weight 64 give 38400 + 6400 + 128
            // = 44928, which shifts down to 175.
            unsigned sum = out[i] * (256 - weight) + (in != nullptr ? in[i] * weight : 0) + 128;
            out[i] = static_cast<uchar>(std::min(sum >> 8, 255U));
        }
    }
    return true;
}

void Renderer::drawClipped(const Pass& pass, const Layer& layer, const LayerValues& v, const QTransform& map,
                           double opacity, bool moving) {
    QTransform toPixels = map * pass.toDevice;
    QRect pixels = toPixels.mapRect(toQt(layer.bounds_)).toAlignedRect();
    // Used only to skip layers out of sight; the buffer still covers the whole bounds, so masks
    // line up with it.
    QRect visible = pixels.intersected(pass.toDevice.mapRect(pass.clip).toAlignedRect());
    if (visible.isEmpty() || static_cast<long long>(pixels.width()) * pixels.height() > largestBuffer) {
        return;
    }
    QImage& buffer = layer.scratch_;
    if (buffer.size() != pixels.size()) {
        buffer = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    }
    buffer.fill(Qt::transparent);
    QTransform local = toPixels * QTransform::fromTranslate(-pixels.x(), -pixels.y());
    {
        // This painter ends with the block, before the buffer is drawn as an image.
        QPainter inner(&buffer);
        inner.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The buffer's pixels serve as world coordinates here, so the device mapping is the
        // identity and culling is against the buffer's edges.
        Pass sub{inner, pass.t, QTransform(), QRectF(buffer.rect())};
        // Drawn at full opacity, as the layer's own is applied once to the finished buffer;
        // overlapping sublayers then do not show through each other.
        drawOwn(sub, layer, v, local, 1, moving);
        for (const auto& sublayer : layer.sublayers_) {
            draw(sub, *sublayer, local, 1, moving);
        }
        // Keep what lies inside the (rounded) bounds, with their antialiased edge, then inside the mask.
        inner.setWorldTransform(QTransform());
        inner.setOpacity(1);
        // Multiplies what is in the buffer by the source's alpha: at half coverage, an alpha of
        // 200 becomes 100.
        inner.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        drawImage(inner, QRectF(buffer.rect()), boundsMask(layer, local, buffer.size()));
        if (!layer.mask_.isNull()) {
            inner.setWorldTransform(local);
            drawImage(inner, toQt(layer.bounds_), layer.mask_);
        }
    }
    // The buffer is in device pixels: draw it 1:1.
    pass.painter.setWorldTransform(pass.toDevice.inverted());
    pass.painter.setOpacity(opacity);
    drawImage(pass.painter, QRectF(pixels), buffer);
}

const QImage& Renderer::boundsMask(const Layer& layer, const QTransform& local, QSize size) {
    Layer::BoundsMask& mask = layer.boundsMask_;
    // The edge's coverage depends on where it falls within a pixel, so the transform is compared
    // too. Moving from 10.25 to 13.25 leaves the offset in the buffer at 0.25 and keeps the mask;
    // moving to 13.5 rebuilds it.
    if (mask.image.size() != size || mask.local != local || mask.bounds != layer.bounds_ ||
        mask.radius != layer.cornerRadius_) {
        if (mask.image.size() != size) {
            mask.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        }
        mask.image.fill(Qt::transparent);
        QPainter painter(&mask.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setWorldTransform(local);
        // Only alpha counts when the mask is applied, so any opaque colour would do.
        painter.fillPath(boundsPath(layer), Qt::black);
        mask.local = local;
        mask.bounds = layer.bounds_;
        mask.radius = layer.cornerRadius_;
    }
    return mask.image;
}

} // namespace rumo::ui
