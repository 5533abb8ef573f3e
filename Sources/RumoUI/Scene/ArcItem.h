#pragma once
// One ring gauge, inscribed in a square.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Scene/RecordHashing.h"
#include "RumoUI/Theme/Paint.h"

#include <cstddef>
#include <functional>

namespace rumo::ui {

struct ArcItem {
    Rect rect;
    double fraction = 0; // filled share of the ring, 0...1
    Paint paint;         // the filled part

    bool operator==(const ArcItem&) const = default;
};

} // namespace rumo::ui

template <> struct std::hash<rumo::ui::ArcItem> {
    std::size_t operator()(const rumo::ui::ArcItem& item) const noexcept {
        return rumo::ui::hashOf(item.rect, item.fraction, item.paint);
    }
};
