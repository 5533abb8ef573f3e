#include "RumoUI/Layers/Timing.h"

#include <cmath>

namespace rumo::ui {

const Timing Timing::linear{0, 0, 1, 1};
const Timing Timing::easeIn{0.42, 0, 1, 1};
const Timing Timing::easeOut{0, 0, 0.58, 1};
const Timing Timing::easeInEaseOut{0.42, 0, 0.58, 1};
const Timing Timing::standard{0.25, 0.1, 0.25, 1};

namespace {

// One coordinate of the Bézier with end points 0 and 1 and inner control values a and b, at parameter s.
double bezier(double a, double b, double s) {
    double u = 1 - s;
    return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
}

double slope(double a, double b, double s) {
    double u = 1 - s;
    return 3 * u * u * a + 6 * u * s * (b - a) + 3 * s * s * (1 - b);
}

} // namespace

double Timing::operator()(double p) const {
    if (!(p > 0)) {
        return 0;
    }
    if (p >= 1) {
        return 1;
    }
    if (x1 == y1 && x2 == y2) {
        return p; // the straight line, exactly
    }
    // Find s with x(s) = p: Newton from s = p, then bisection where the slope is too flat to trust.
    double s = p;
    for (int i = 0; i < 8; ++i) {
        double error = bezier(x1, x2, s) - p;
        if (std::fabs(error) < 1e-9) {
            return bezier(y1, y2, s);
        }
        double d = slope(x1, x2, s);
        if (std::fabs(d) < 1e-6) {
            break;
        }
        s -= error / d;
    }
    double low = 0;
    double high = 1;
    s = p;
    for (int i = 0; i < 60 && high - low > 1e-12; ++i) {
        if (bezier(x1, x2, s) < p) {
            low = s;
        } else {
            high = s;
        }
        s = (low + high) / 2;
    }
    return bezier(y1, y2, s);
}

} // namespace rumo::ui
