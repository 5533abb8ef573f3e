/*
 * Compares, combines and hashes the scene's shapes. Rectangles are handled through their outer
 * edges, so a negative width or height works like its flipped twin. Equality and hashing both
 * standardise first and must stay in step, or equal rectangles could land in different hash
 * buckets.
 */
#include "RumoUI/Geometry/Geometry.h"

namespace rumo::ui {

bool Rect::containsRect(const Rect& o) const {
    return o.minX() >= minX() && o.maxX() <= maxX() && o.minY() >= minY() && o.maxY() <= maxY();
}

// Strict, so rectangles that only share an edge do not meet: 0 to 10 and 10 to 20 give false.
bool Rect::intersects(const Rect& o) const {
    return !isEmpty() && !o.isEmpty() && o.minX() < maxX() && minX() < o.maxX() && o.minY() < maxY() &&
           minY() < o.maxY();
}

Rect Rect::intersection(const Rect& o) const {
    if (!intersects(o)) {
        return {};
    }
    double left = std::max(minX(), o.minX());
    double top = std::max(minY(), o.minY());
    return {left, top, std::min(maxX(), o.maxX()) - left, std::min(maxY(), o.maxY()) - top};
}

// An empty rectangle is dropped along with its position, so it cannot stretch the result towards
// itself. When both are empty, this one is returned.
Rect Rect::united(const Rect& o) const {
    if (o.isEmpty()) {
        return standardized();
    }
    if (isEmpty()) {
        return o.standardized();
    }
    double left = std::min(minX(), o.minX());
    double top = std::min(minY(), o.minY());
    return {left, top, std::max(maxX(), o.maxX()) - left, std::max(maxY(), o.maxY()) - top};
}

bool Rect::operator==(const Rect& other) const {
    Rect a = standardized();
    Rect b = other.standardized();
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace rumo::ui

using rumo::ui::hashField;

std::size_t std::hash<rumo::ui::Point>::operator()(const rumo::ui::Point& p) const noexcept {
    std::size_t seed = 0;
    hashField(seed, p.x);
    hashField(seed, p.y);
    return seed;
}

std::size_t std::hash<rumo::ui::Size>::operator()(const rumo::ui::Size& s) const noexcept {
    std::size_t seed = 0;
    hashField(seed, s.width);
    hashField(seed, s.height);
    return seed;
}

// {10, 0, -10, 5} hashes as {0, 0, 10, 5}, to which it is equal.
std::size_t std::hash<rumo::ui::Rect>::operator()(const rumo::ui::Rect& r) const noexcept {
    rumo::ui::Rect s = r.standardized();
    std::size_t seed = 0;
    hashField(seed, s.x);
    hashField(seed, s.y);
    hashField(seed, s.width);
    hashField(seed, s.height);
    return seed;
}
