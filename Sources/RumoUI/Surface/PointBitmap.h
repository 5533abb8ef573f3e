#pragma once
// A transparent bitmap addressed in points: width x scale by height x scale pixels rounded up (at least
// one), premultiplied ARGB in sRGB with the scale as its pixel ratio. None when a size or the scale is not
// a positive number or a side would pass 16384 pixels.

#include <QImage>

#include <optional>

namespace rumo::ui {

std::optional<QImage> pointBitmap(double width, double height, double scale);

} // namespace rumo::ui
