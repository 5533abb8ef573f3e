#pragma once
// One shape: a capsule meter, a badge disc with a glyph, a round toggle, or a plain disc.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Glyphs/Glyph.h"
#include "RumoUI/Theme/Paint.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace rumo::ui {

struct ShapeItem {
    // One stretch of a meter.
    struct Segment {
        double fraction = 0; // share of the meter's width; the painter clamps it to 0...1
        Paint paint;

        bool operator==(const Segment&) const = default;
    };

    // The cases in this order; the order is part of the hash.
    struct Kind {
        // Fills the item's rect; segments run from the left edge one after another.
        struct Meter {
            std::optional<Paint> track = std::nullopt; // the empty capsule
            std::vector<Segment> segments = {};
            std::optional<Paint> outline = std::nullopt; // a thin outline
            bool operator==(const Meter&) const = default;
        };
        // A disc in Paint::badge with the glyph drawn on it in `tint`.
        struct Badge {
            Glyph glyph;
            Paint tint;
            bool operator==(const Badge&) const = default;
        };
        // A round switch; `paint` colours the disc while it is on.
        struct Toggle {
            Glyph glyph;
            bool on = false;
            Paint paint;
            bool operator==(const Toggle&) const = default;
        };
        // A plain disc in the item's paint.
        struct Circle {
            bool operator==(const Circle&) const = default;
        };

        std::variant<Meter, Badge, Toggle, Circle> value;

        static Kind meter(std::optional<Paint> track, std::vector<Segment> segments,
                          std::optional<Paint> outline) {
            return {Meter{std::move(track), std::move(segments), std::move(outline)}};
        }
        static Kind badge(Glyph glyph, Paint tint) { return {Badge{glyph, std::move(tint)}}; }
        static Kind toggle(Glyph glyph, bool on, Paint paint) {
            return {Toggle{glyph, on, std::move(paint)}};
        }
        static Kind circle() { return {Circle{}}; }

        bool operator==(const Kind&) const = default;
    };

    Rect rect;   // the shape's bounds
    Paint paint; // the shape's body
    Kind kind;

    bool operator==(const ShapeItem&) const = default;
};

} // namespace rumo::ui

template <> struct std::hash<rumo::ui::ShapeItem::Segment> {
    std::size_t operator()(const rumo::ui::ShapeItem::Segment& segment) const noexcept;
};
template <> struct std::hash<rumo::ui::ShapeItem::Kind> {
    std::size_t operator()(const rumo::ui::ShapeItem::Kind& kind) const noexcept;
};
template <> struct std::hash<rumo::ui::ShapeItem> {
    std::size_t operator()(const rumo::ui::ShapeItem& item) const noexcept;
};
