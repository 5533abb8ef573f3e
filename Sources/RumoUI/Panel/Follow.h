#pragma once
// The follow animation of the rings, the core bars and the process rows: an additive keyframe animation
// whose offset decays along a fixed 33-step curve, so a value glides from sample to sample. Unkeyed:
// a follow added while the last one still runs adds on top of it, and the sum stays continuous.

#include "RumoUI/Layers/Animation.h"

#include <array>

namespace rumo::ui {

struct Follow {
    Follow() = delete;

    static constexpr int steps = 33;

    // The share of a change still to go at 33 evenly spaced moments: 1 at first, exactly 0 at the end.
    static const std::array<double, steps>& remaining();
    // 2/3 s for intervals up to 0.25 s, else min(interval, 1.5) × 8/3 s: 8/3 s at 1 s, at most 4 s.
    static double duration(double interval);
    // For a property just set from o to n, with delta = o − n: the values delta × remaining, cubic,
    // additive, filling backwards, beginning at media time now plus `delay`.
    static Animation animation(KeyPath path, double delta, double interval, double delay = 0);
};

} // namespace rumo::ui
