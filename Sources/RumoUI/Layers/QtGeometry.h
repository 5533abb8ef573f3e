#pragma once
// Our rectangles to Qt's and back, where Qt is called.

#include "RumoUI/Geometry/Geometry.h"

#include <QRectF>

namespace rumo::ui {

inline QRectF toQt(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

inline Rect fromQt(const QRectF& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace rumo::ui
