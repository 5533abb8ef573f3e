/*
 * Keeps a number, a point or a colour in one array of four components, so adding, scaling and
 * interpolating run the same loops for each kind. The result takes its kind from the left operand,
 * and the right operand's kind is not checked, so callers have to pair values of equal kind. The
 * key path functions map a property to its name and to the kind of value it expects.
 */
#include "RumoUI/Layers/Value.h"

#include <algorithm>

namespace rumo::ui {

std::string_view keyPathName(KeyPath path) {
    switch (path) {
    case KeyPath::position:
        return "position";
    case KeyPath::positionX:
        return "position.x";
    case KeyPath::positionY:
        return "position.y";
    case KeyPath::opacity:
        return "opacity";
    case KeyPath::scale:
        return "transform.scale";
    case KeyPath::translationY:
        return "transform.translation.y";
    case KeyPath::strokeEnd:
        return "strokeEnd";
    case KeyPath::backgroundColor:
        return "backgroundColor";
    case KeyPath::strokeColor:
        return "strokeColor";
    case KeyPath::foregroundColor:
        return "foregroundColor";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

Value::Kind kindOf(KeyPath path) {
    switch (path) {
    case KeyPath::position:
        return Value::Kind::point;
    case KeyPath::backgroundColor:
    case KeyPath::strokeColor:
    case KeyPath::foregroundColor:
        return Value::Kind::color;
    default:
        return Value::Kind::number;
    }
}

Value::Value(const QColor& color)
    : kind_(Kind::color)
    , c_{color.redF(), color.greenF(), color.blueF(), color.alphaF()} {}

QColor Value::color() const {
    // Stored components may overshoot, say to 1.2; only the colour handed out is cut to 1.
    auto unit = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(c_[0]), unit(c_[1]), unit(c_[2]), unit(c_[3]));
}

Value Value::operator+(const Value& other) const {
    Value sum = *this;
    for (std::size_t i = 0; i < c_.size(); ++i) {
        sum.c_[i] += other.c_[i];
    }
    return sum;
}

Value Value::operator-(const Value& other) const {
    return *this + other * -1;
}

Value Value::operator*(double factor) const {
    Value product = *this;
    for (double& c : product.c_) {
        c *= factor;
    }
    return product;
}

// From 2 to 6 at p 0.25 this gives 2 + 4 × 0.25 = 3. p is not clamped: 1.5 gives 8.
Value lerp(const Value& a, const Value& b, double p) {
    return a + (b - a) * p;
}

} // namespace rumo::ui
