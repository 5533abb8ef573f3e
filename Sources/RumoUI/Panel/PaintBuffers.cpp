/*
 * Holds two images of equal size, one in front and one to paint into, and tracks which areas each
 * is behind on. After a successful make, begin lists what the back image needs: the rectangles it
 * missed plus the new ones. It then marks the back as up to date, so the caller must paint the
 * whole list. The pixel helpers widen rectangles to whole pixels, so erasing and repainting cover
 * the same area.
 */
#include "RumoUI/Panel/PaintBuffers.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rumo::ui {

namespace {

// A pixel index kept to 0 ... limit; not a number counts as 0, so no conversion is ever out of range.
int pixelIndex(double value, int limit) {
    if (!(value > 0)) {
        return 0;
    }
    return value >= limit ? limit : static_cast<int>(value);
}

int side(double points, double scale) {
    double pixels = std::ceil(scale * points);
    if (!(pixels >= 1)) {
        return 1; // an empty scene, or a length that is not a number
    }
    // One past the limit is enough for make to refuse the size, and it keeps a huge or infinite
    // length out of the int conversion.
    return pixels > PaintBuffers::largestSide ? PaintBuffers::largestSide + 1 : static_cast<int>(pixels);
}

} // namespace

QSize PaintBuffers::pixelSize(Size size, double scale) {
    return {side(size.width, scale), side(size.height, scale)};
}

bool PaintBuffers::make(Size size, double scale) {
    clear();
    scale_ = scale;
    const QSize pixels = pixelSize(size, scale);
    if (!(scale > 0) || !std::isfinite(scale) || pixels.width() > largestSide ||
        pixels.height() > largestSide) {
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            clear();
            return false;
        }
        image.setColorSpace(QColorSpace::SRgb);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        // Both images start out equally transparent, so neither has anything to catch up on.
        buffers_.push_back({std::move(image), {}});
    }
    front_ = 0;
    return true;
}

void PaintBuffers::clear() {
    buffers_.clear();
    front_ = 0;
}

const QImage& PaintBuffers::frontImage() const {
    static const QImage none;
    return ready() ? buffers_[front_].image : none;
}

bool PaintBuffers::begin(const std::vector<Rect>& rects, std::vector<Rect>& work) {
    work.clear();
    if (!ready() || rects.empty()) {
        return false;
    }
    Buffer& back = buffers_[1 - front_];
    // Drops exact repeats only; rectangles that merely overlap are both kept.
    auto add = [&work](const Rect& rect) {
        if (std::find(work.begin(), work.end(), rect) == work.end()) {
            work.push_back(rect);
        }
    };
    for (const Rect& rect : back.stale) {
        add(rect);
    }
    for (const Rect& rect : rects) {
        add(rect);
    }
    back.stale.clear();
    // The new rectangles go into the back image alone, so the front is now behind by them. If A is
    // painted now and the images change places, a later call with B lists A and B.
    buffers_[front_].stale = rects;
    return true;
}

PaintBuffers::Pixels PaintBuffers::pixels(const Rect& rect, QSize size, double scale) {
    // Rounds outward so partly covered pixels count: at scale 1.5, x from 1 to 3 is 1.5 to 4.5 and
    // becomes pixels 1 to 5.
    return {pixelIndex(std::floor(scale * rect.minX()), size.width()),
            pixelIndex(std::floor(scale * rect.minY()), size.height()),
            pixelIndex(std::ceil(scale * rect.maxX()), size.width()),
            pixelIndex(std::ceil(scale * rect.maxY()), size.height())};
}

std::optional<Rect> PaintBuffers::pixelArea(const Rect& rect, QSize size, double scale) {
    const Pixels p = pixels(rect, size, scale);
    // A rectangle wholly outside the image is clamped to zero width or height and ends here.
    if (p.x0 >= p.x1 || p.y0 >= p.y1) {
        return std::nullopt;
    }
    return Rect{p.x0 / scale, p.y0 / scale, (p.x1 - p.x0) / scale, (p.y1 - p.y0) / scale};
}

std::optional<Rect> PaintBuffers::erase(const Rect& rect, uchar* bits, qsizetype stride, QSize size,
                                        double scale) {
    std::optional<Rect> area = pixelArea(rect, size, scale);
    if (bits == nullptr || !area) {
        return std::nullopt;
    }
    const Pixels p = pixels(rect, size, scale);
    const std::size_t bytes = static_cast<std::size_t>(p.x1 - p.x0) * 4;
    for (int y = p.y0; y < p.y1; ++y) {
        // Rows are stepped by the stride, which may exceed the pixels' own bytes; four zero bytes
        // make one transparent premultiplied pixel.
        std::memset(bits + y * stride + static_cast<qsizetype>(p.x0) * 4, 0, bytes);
    }
    return area;
}

} // namespace rumo::ui
