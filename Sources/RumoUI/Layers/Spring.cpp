#include "RumoUI/Layers/Spring.h"

#include <cmath>

namespace rumo::ui {

namespace {

constexpr double tolerance = 0.001;
constexpr double longest = 60;
constexpr double step = 0.001;

// The solution x(t) with x(0) = 1 and x'(0) = −v, and a bound on |x| from t on that only falls once t is
// past `falling`.
struct Solution {
    double w0 = 0, zeta = 0, v = 0;
    double wd = 0, b = 0;  // underdamped: e^(−ζω0 t)(cos ωd t + b sin ωd t)
    double r1 = 0, r2 = 0; // overdamped: a e^(r1 t) + (1 − a) e^(r2 t)
    double a = 0;

    explicit Solution(const SpringParameters& p) {
        w0 = std::sqrt(p.stiffness / p.mass);
        zeta = p.damping / (2 * std::sqrt(p.stiffness * p.mass));
        v = p.initialVelocity;
        if (zeta < 1 - 1e-9) {
            wd = w0 * std::sqrt(1 - zeta * zeta);
            b = (zeta * w0 - v) / wd;
        } else if (zeta > 1 + 1e-9) {
            double root = std::sqrt(zeta * zeta - 1);
            r1 = -w0 * (zeta - root);
            r2 = -w0 * (zeta + root);
            a = (-v - r2) / (r1 - r2);
        }
    }
    bool under() const { return wd > 0; }
    bool over() const { return r1 != 0; }

    double at(double t) const {
        if (under()) {
            return std::exp(-zeta * w0 * t) * (std::cos(wd * t) + b * std::sin(wd * t));
        }
        if (over()) {
            return a * std::exp(r1 * t) + (1 - a) * std::exp(r2 * t);
        }
        return std::exp(-w0 * t) * (1 + (w0 - v) * t); // critically damped
    }

    double bound(double t) const {
        if (under()) {
            return std::sqrt(1 + b * b) * std::exp(-zeta * w0 * t);
        }
        if (over()) {
            return std::fabs(a) * std::exp(r1 * t) + std::fabs(1 - a) * std::exp(r2 * t);
        }
        return (1 + std::fabs(w0 - v) * t) * std::exp(-w0 * t);
    }

    // (1 + c t) e^(−ω0 t) peaks at t = 1/ω0 − 1/c; the other bounds fall from the start.
    double falling() const {
        double c = std::fabs(w0 - v);
        return (!under() && !over() && c > w0) ? 1 / w0 - 1 / c : 0;
    }
};

} // namespace

bool SpringParameters::isValid() const {
    return mass > 0 && stiffness > 0 && damping >= 0 && std::isfinite(mass) && std::isfinite(stiffness) &&
           std::isfinite(damping) && std::isfinite(initialVelocity);
}

double SpringParameters::remaining(double t) const {
    if (!isValid()) {
        return 0;
    }
    return Solution(*this).at(t > 0 ? t : 0);
}

double SpringParameters::settlingDuration() const {
    if (!isValid()) {
        return 0;
    }
    Solution x(*this);
    // Walk a 1 ms grid until the bound guarantees the rest stays inside, remembering the last step outside.
    constexpr int steps = static_cast<int>(longest / step);
    double lastOutside = 0;
    int i = 0;
    for (; i < steps; ++i) {
        double t = i * step;
        if (std::fabs(x.at(t)) > tolerance) {
            lastOutside = t;
        } else if (t > x.falling() && x.bound(t) <= tolerance) {
            break;
        }
    }
    if (i == steps) {
        return longest;
    }
    // The way back inside lies within the step after the last sample outside.
    double low = lastOutside;
    double high = lastOutside + step;
    while (high - low > 1e-7) {
        double mid = (low + high) / 2;
        (std::fabs(x.at(mid)) > tolerance ? low : high) = mid;
    }
    return high;
}

} // namespace rumo::ui
