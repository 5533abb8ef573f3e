#pragma once
// A damped spring, solved in closed form: how much of the way is still to go t seconds after release, and
// our settling rule, which gives a spring animation its end: the first moment after which the
// remaining share stays within 0.1 % of the distance for good.

namespace rumo::ui {

struct SpringParameters {
    double mass = 1;
    double stiffness = 100;
    double damping = 10;
    // In distances per second, positive towards the target.
    double initialVelocity = 0;

    // Share of the distance still to go: 1 at t = 0, settling to 0 (it overshoots below 0 when underdamped).
    // Parameters that describe no spring (mass or stiffness not above 0, damping below 0, anything not a
    // number) give 0: the value is at its target at once.
    double remaining(double t) const;

    // Seconds until |remaining| stays at or below 0.001; 0 for parameters that describe no spring, at most
    // 60 s (an undamped spring never settles).
    double settlingDuration() const;

    bool isValid() const;
};

} // namespace rumo::ui
