#pragma once
// Timing curves: cubic Béziers from (0, 0) to (1, 1) through two control points, mapping the elapsed share of
// an animation to the share of its change. Plain values (no allocation when copied, unlike QEasingCurve).

namespace rumo::ui {

struct Timing {
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    // The curve's height at elapsed share p, p clamped to 0...1 (not a number counts as 0).
    double operator()(double p) const;
    bool operator==(const Timing&) const = default;

    static const Timing linear;
    static const Timing easeIn;        // .42, 0, 1, 1
    static const Timing easeOut;       // 0, 0, .58, 1
    static const Timing easeInEaseOut; // .42, 0, .58, 1
    static const Timing standard;      // .25, .1, .25, 1: implicit animations without a timing of their own
};

} // namespace rumo::ui
