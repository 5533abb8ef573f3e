#pragma once
// One run of text in one font and paint.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Text/FontSpec.h"
#include "RumoUI/Theme/Paint.h"

#include <cstddef>
#include <functional>
#include <string>

namespace rumo::ui {

struct TextItem {
    std::string string = {};
    double x = 0;        // left edge
    double baseline = 0; // y of the baseline
    double width = 0;    // typographic width, stored rounded up to 0.5 pt by the builders
    FontSpec font;       // size already scaled
    Paint paint;

    // What the run covers: from the font's ascent above the baseline to its descent below.
    Rect frame() const;

    bool operator==(const TextItem&) const = default;
};

} // namespace rumo::ui

template <> struct std::hash<rumo::ui::TextItem> {
    std::size_t operator()(const rumo::ui::TextItem& item) const noexcept;
};
