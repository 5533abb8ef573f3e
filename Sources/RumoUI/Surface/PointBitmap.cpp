/*
 * Checks the pixel size as doubles before casting to int, then allocates and clears the image.
 */
#include "RumoUI/Surface/PointBitmap.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>

namespace rumo::ui {

std::optional<QImage> pointBitmap(double width, double height, double scale) {
    constexpr double pixelLimit = 16384;
    // max turns a negative or NaN product into 1, so the test below must also check the raw
    // arguments.
    const double wide = std::max(1.0, std::ceil(width * scale));
    const double high = std::max(1.0, std::ceil(height * scale));
    // Written so that a NaN fails the test.
    if (!(width > 0 && height > 0 && scale > 0 && wide <= pixelLimit && high <= pixelLimit)) {
        return std::nullopt;
    }
    QImage image(static_cast<int>(wide), static_cast<int>(high), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return std::nullopt;
    }
    image.setColorSpace(QColorSpace::SRgb);
    image.setDevicePixelRatio(scale);
    // QImage allocates uninitialised pixels; without this fill, leftover memory would show.
    image.fill(Qt::transparent);
    return image;
}

} // namespace rumo::ui
