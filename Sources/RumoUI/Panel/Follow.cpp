/*
 * Builds the animation that hides a jump: the property already holds its new value, and a decaying
 * offset is added on top.
 */
#include "RumoUI/Panel/Follow.h"

#include "RumoUI/Layers/MediaClock.h"

#include <algorithm>
#include <cmath>

namespace rumo::ui {

const std::array<double, Follow::steps>& Follow::remaining() {
    static const std::array<double, steps> shares = [] {
        std::array<double, steps> r{};
        for (int i = 0; i < steps - 1; ++i) {
            double b = 12.0 * i / 32;
            // At i = 31, b is 11.625 and about 0.0007 of the change is left; the last step is set
            // to 0 so the animation ends exactly on the value.
            r[i] = std::exp(-b) * (1 + b + b * b / 2);
        }
        r[steps - 1] = 0;
        return r;
    }();
    return shares;
}

double Follow::duration(double interval) {
    // Written negated so that an interval that is not a number also gets the short duration.
    if (!(interval > 0.25)) {
        return 2.0 / 3;
    }
    return std::min(interval, 1.5) * 8 / 3;
}

Animation Follow::animation(KeyPath path, double delta, double interval, double delay) {
    std::vector<Value> values;
    values.reserve(steps);
    for (double share : remaining()) {
        values.emplace_back(delta * share);
    }
    Animation follow = Animation::keyframes(path, std::move(values), duration(interval));
    std::get<Animation::Keyframes>(follow.motion).cubic = true;
    follow.additive = true;
    follow.fillsBackwards = true;
    follow.beginTime = mediaTime() + delay;
    return follow;
}

} // namespace rumo::ui
