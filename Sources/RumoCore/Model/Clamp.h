#pragma once
// Clamps for figures that may come out as not-a-number: such a value counts as 0 before clamping.

#include <algorithm>
#include <cmath>

namespace rumo {

inline double clampedCountingNaNAsZero(double x, double low, double high) {
    return std::clamp(std::isnan(x) ? 0.0 : x, low, high);
}

inline double clampedToUnit(double x) {
    return clampedCountingNaNAsZero(x, 0, 1);
}

} // namespace rumo
