#pragma once
// The canvas's two bitmaps and their bookkeeping: one is on screen (the front), the other is painted, then
// they swap. Each remembers the areas that changed on screen since it was last painted, so every change is
// painted into both, and the bitmap on screen is never drawn into.
//
// Bitmaps are ARGB32 premultiplied (the premultiplied-first 32-bit layout on little-endian), sRGB, with the
// backing scale as their device pixel ratio, so they are drawn in points, y down, memory row 0 on top.

#include "RumoUI/Geometry/Geometry.h"

#include <QImage>

#include <optional>
#include <vector>

namespace rumo::ui {

class PaintBuffers {
public:
    struct Buffer {
        QImage image;
        std::vector<Rect> stale; // points: what changed on screen since this bitmap was last painted
    };

    // A side past this many pixels is not made: the panel then paints nothing until the next renewal.
    static constexpr int largestSide = 16384;

    // W = max(1, ceil(scale × width)), H likewise.
    static QSize pixelSize(Size size, double scale);

    // Both bitmaps anew, fully transparent, for a scene of that size; front 0. False, with no bitmaps left,
    // when they cannot be made.
    bool make(Size size, double scale);
    // Forgets both bitmaps (a change of backing scale makes new ones at the next paint).
    void clear();

    bool ready() const { return buffers_.size() == 2; }
    double scale() const { return scale_; }
    int front() const { return front_; }
    const Buffer& buffer(int index) const { return buffers_[index]; }
    // The bitmap on screen; a null image without bitmaps.
    const QImage& frontImage() const;

    // Starts a paint of `rects` into the back bitmap: the back's stale areas followed by `rects`, exact
    // duplicates removed (the first stays), into `work`. The back's stale list empties and the front's
    // becomes `rects`. Nothing happens, and false is returned, without bitmaps or without rects.
    bool begin(const std::vector<Rect>& rects, std::vector<Rect>& work);
    QImage& back() { return buffers_[1 - front_].image; }
    // The back bitmap goes on screen.
    void swap() { front_ = 1 - front_; }

    // The whole pixels under `rect` (points): from floor(scale × min) to ceil(scale × max), kept inside the
    // bitmap; in points, none when the rectangle lies outside the bitmap.
    static std::optional<Rect> pixelArea(const Rect& rect, QSize pixels, double scale);
    // Clears those pixels to transparent through `bits` (row 0 on top, `stride` bytes a row); the area
    // cleared, or none (also without pixel memory).
    static std::optional<Rect> erase(const Rect& rect, uchar* bits, qsizetype stride, QSize pixels,
                                     double scale);

private:
    struct Pixels {
        int x0, y0, x1, y1;
    };
    static Pixels pixels(const Rect& rect, QSize size, double scale);

    std::vector<Buffer> buffers_;
    int front_ = 0;
    double scale_ = 0;
};

} // namespace rumo::ui
