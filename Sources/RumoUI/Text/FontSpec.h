#pragma once
// A panel font by size and weight: the key of the typesetter's caches.

#include "RumoUI/Geometry/HashMix.h"

#include <cstddef>
#include <functional>

namespace rumo::ui {

struct FontSpec {
    // Standard weights on the 1...1000 scale Qt and CSS share.
    static constexpr double regular = 400;
    static constexpr double medium = 500;
    static constexpr double semibold = 600;

    double size = 0; // points, already multiplied by the rendering scale
    double weight = regular;

    bool operator==(const FontSpec&) const = default;
};

} // namespace rumo::ui

template <> struct std::hash<rumo::ui::FontSpec> {
    std::size_t operator()(const rumo::ui::FontSpec& font) const noexcept {
        std::size_t seed = 0;
        rumo::ui::hashField(seed, font.size);
        rumo::ui::hashField(seed, font.weight);
        return seed;
    }
};
