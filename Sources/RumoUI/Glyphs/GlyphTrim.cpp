/*
 * Crops an image to the smallest rectangle holding its ink, measured on an alpha copy, so a
 * symbol's empty margins do not count in its fitted size.
 */
#include "RumoUI/Glyphs/GlyphArt.h"

#include <algorithm>

namespace rumo::ui::GlyphArt {

std::optional<QImage> trimmed(const QImage& image) {
    if (image.isNull()) {
        return std::nullopt;
    }
    const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    if (alpha.isNull()) {
        return std::nullopt;
    }
    // The box starts inside out: the first ink pixel sets all four edges, and a right still at -1
    // means no ink.
    int left = alpha.width(), top = alpha.height(), right = -1, bottom = -1;
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* row = alpha.constScanLine(y); // rows are padded: never index past width
        for (int x = 0; x < alpha.width(); ++x) {
            if (row[x] >= inkAlpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    // Both edges are inclusive: ink in columns 3 to 7 gives a width of 5.
    return image.copy(left, top, right - left + 1, bottom - top + 1);
}

} // namespace rumo::ui::GlyphArt
