#pragma once
// Points, sizes, rectangles and insets of the scene: doubles, y down, origin top-left.
// Equality is exact; containment is half-open (left and top edges inside, right and bottom outside).

#include "RumoUI/Geometry/HashMix.h"

#include <algorithm>
#include <cstddef>

namespace rumo::ui {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Insets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const Insets&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr Rect() = default;
    constexpr Rect(double x_, double y_, double width_, double height_)
        : x(x_)
        , y(y_)
        , width(width_)
        , height(height_) {}
    constexpr Rect(Point origin, Size size)
        : x(origin.x)
        , y(origin.y)
        , width(size.width)
        , height(size.height) {}

    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    double minX() const { return std::min(x, x + width); }
    double minY() const { return std::min(y, y + height); }
    double maxX() const { return std::max(x, x + width); }
    double maxY() const { return std::max(y, y + height); }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }

    // The same rectangle with a non-negative width and height.
    Rect standardized() const { return {minX(), minY(), maxX() - minX(), maxY() - minY()}; }
    bool isEmpty() const { return width == 0 || height == 0; }

    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // Every point of `other` lies inside or on the edges of this rectangle.
    bool containsRect(const Rect& other) const;
    bool intersects(const Rect& other) const;
    // The common part; the empty rectangle at the origin when they do not meet.
    Rect intersection(const Rect& other) const;
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    Rect united(const Rect& other) const;

    Rect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
    // Grown by d on every side (shrunk for a negative d).
    Rect insetBy(double dx, double dy) const { return {x + dx, y + dy, width - 2 * dx, height - 2 * dy}; }
    Rect inset(const Insets& i) const {
        return {x + i.left, y + i.top, width - i.left - i.right, height - i.top - i.bottom};
    }

    // Exact, and in the standardised form, so a rect and its flipped twin are one rectangle.
    bool operator==(const Rect& other) const;
};

} // namespace rumo::ui

template <> struct std::hash<rumo::ui::Point> {
    std::size_t operator()(const rumo::ui::Point& p) const noexcept;
};
template <> struct std::hash<rumo::ui::Size> {
    std::size_t operator()(const rumo::ui::Size& s) const noexcept;
};
template <> struct std::hash<rumo::ui::Rect> {
    std::size_t operator()(const rumo::ui::Rect& r) const noexcept;
};
