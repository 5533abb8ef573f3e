#pragma once
// What animations move: a number, a point or a colour, named by the key paths of the layer properties that
// hold them. Colours interpolate and add per component in straight (not premultiplied) sRGB.

#include "RumoUI/Geometry/Geometry.h"

#include <QColor>

#include <array>
#include <cstdint>
#include <string_view>

namespace rumo::ui {

enum class KeyPath : std::uint8_t {
    position,        // "position"
    positionX,       // "position.x"
    positionY,       // "position.y"
    opacity,         // "opacity"
    scale,           // "transform.scale": uniform, about the anchor point
    translationY,    // "transform.translation.y": after the scale, so it is not scaled
    strokeEnd,       // "strokeEnd" (shape layers)
    backgroundColor, // "backgroundColor"
    strokeColor,     // "strokeColor" (shape layers)
    foregroundColor, // "foregroundColor" (text layers)
};

std::string_view keyPathName(KeyPath path);

class Value {
public:
    enum class Kind : std::uint8_t { number, point, color };

    // Implicit: a value reads as what it holds (layer.setValue(KeyPath::opacity, 0.5)).
    constexpr Value(double number) // NOLINT(google-explicit-constructor)
        : kind_(Kind::number)
        , c_{number, 0, 0, 0} {}
    constexpr Value(Point point) // NOLINT(google-explicit-constructor)
        : kind_(Kind::point)
        , c_{point.x, point.y, 0, 0} {}
    Value(const QColor& color); // NOLINT(google-explicit-constructor)

    Kind kind() const { return kind_; }
    double number() const { return c_[0]; }
    Point point() const { return {c_[0], c_[1]}; }
    // Components clamped to 0...1, so sums and overshoots stay a colour.
    QColor color() const;

    // Per component; the left operand's kind is the result's.
    Value operator+(const Value& other) const;
    Value operator-(const Value& other) const;
    Value operator*(double factor) const;
    bool operator==(const Value&) const = default;

private:
    Kind kind_;
    std::array<double, 4> c_;
};

// The kind of value a key path holds; an animation whose values are of another kind does not apply.
Value::Kind kindOf(KeyPath path);

// a + (b − a) × p.
Value lerp(const Value& a, const Value& b, double p);

} // namespace rumo::ui
