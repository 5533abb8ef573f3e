/*
 * Builds animation values and puts one of them on top of a layer's values at a given moment. The
 * factories fill in the motion variant and the shared fields. applyAnimation turns local time into
 * a share of the duration, picks the branch for the motion held and writes through compose, which
 * alone handles key path kinds and additive values. Groups call applyAnimation again for their
 * children on the same values, so later children see what earlier ones wrote.
 */
#include "RumoUI/Layers/Animation.h"

#include <algorithm>
#include <cmath>

namespace rumo::ui {

namespace {

Animation make(KeyPath path, double duration, decltype(Animation::motion) motion) {
    Animation animation;
    animation.keyPath = path;
    animation.duration = duration;
    animation.motion = std::move(motion);
    return animation;
}

void compose(LayerValues& values, const Animation& animation, const Value& value) {
    if (value.kind() != kindOf(animation.keyPath)) {
        return;
    }
    values.set(animation.keyPath, animation.additive ? values.get(animation.keyPath) + value : value);
}

// Needs at least one value, or last would wrap around; applyAnimation checks this first.
Value keyframeValue(const Animation::Keyframes& k, double e) {
    const auto& v = k.values;
    std::size_t last = v.size() - 1;
    if (last == 0) {
        return v[0];
    }
    std::size_t i = 0;
    double s = 0;
    if (k.keyTimes.size() == v.size()) {
        // Stopping at the segment before last keeps i + 1 in range. A segment of zero length is
        // stepped over, except the last one, where s becomes 1 and the final value shows.
        while (i + 1 < last && e >= k.keyTimes[i + 1]) {
            ++i;
        }
        double span = k.keyTimes[i + 1] - k.keyTimes[i];
        s = span > 0 ? std::clamp((e - k.keyTimes[i]) / span, 0.0, 1.0) : 1;
    } else {
        // With five values and e = 0.6 the position is 2.4: segment 2, 0.4 of the way. At e = 1
        // the cap on i gives the last segment with s = 1.
        double position = e * static_cast<double>(last);
        i = std::min(static_cast<std::size_t>(position), last - 1);
        s = position - static_cast<double>(i);
    }
    const Value& p1 = v[i];
    const Value& p2 = v[i + 1];
    if (!k.cubic) {
        return lerp(p1, p2, s);
    }
    // At either end the missing neighbour is the end value itself, which halves the tangent there.
    const Value& p0 = v[i == 0 ? 0 : i - 1];
    const Value& p3 = v[std::min(i + 2, last)];
    // Hermite weights of the two values and their tangents.
    double s2 = s * s;
    double s3 = s2 * s;
    double h1 = 2 * s3 - 3 * s2 + 1, t1 = s3 - 2 * s2 + s, h2 = -2 * s3 + 3 * s2, t2 = s3 - s2;
    if (p1.kind() == Value::Kind::number) { // the common case, every frame: spare the four components
        double m1 = (p2.number() - p0.number()) * 0.5;
        double m2 = (p3.number() - p1.number()) * 0.5;
        return p1.number() * h1 + m1 * t1 + p2.number() * h2 + m2 * t2;
    }
    return p1 * h1 + (p2 - p0) * (0.5 * t1) + p2 * h2 + (p3 - p1) * (0.5 * t2);
}

} // namespace

Animation Animation::basic(KeyPath path, std::optional<Value> from, std::optional<Value> to,
                           double duration) {
    return make(path, duration, Basic{from, to});
}

Animation Animation::keyframes(KeyPath path, std::vector<Value> values, double duration) {
    return make(path, duration, Keyframes{std::move(values), {}, false});
}

Animation Animation::spring(KeyPath path, std::optional<Value> from, Value to, SpringParameters parameters) {
    return make(path, parameters.settlingDuration(), Spring{from, to, parameters});
}

Animation Animation::group(std::vector<Animation> children, double duration) {
    return make(KeyPath::opacity, duration, Group{std::move(children)});
}

Animation Animation::fade(QImage from, double duration) {
    return make(KeyPath::opacity, duration, Fade{std::move(from)});
}

bool applyAnimation(const Animation& a, double local, LayerValues& values) {
    // Written as negations so that a NaN duration or time also counts as not applying.
    if (!(a.duration > 0) || !(local < a.duration)) {
        return false;
    }
    if (local < 0) {
        if (!a.fillsBackwards) {
            return false;
        }
        local = 0;
    }
    double share = local / a.duration;
    if (const auto* basic = std::get_if<Animation::Basic>(&a.motion)) {
        Value under = values.get(a.keyPath);
        compose(values, a, lerp(basic->from.value_or(under), basic->to.value_or(under), a.timing(share)));
    } else if (const auto* keyframes = std::get_if<Animation::Keyframes>(&a.motion)) {
        if (keyframes->values.empty()) {
            return false;
        }
        compose(values, a, keyframeValue(*keyframes, a.timing(share)));
    } else if (const auto* spring = std::get_if<Animation::Spring>(&a.motion)) {
        Value from = spring->from.value_or(values.get(a.keyPath));
        // From 0 to 10 with 0.25 remaining gives 10 + (0 - 10) * 0.25 = 7.5.
        compose(values, a, spring->to + (from - spring->to) * spring->parameters.remaining(local));
    } else if (const auto* group = std::get_if<Animation::Group>(&a.motion)) {
        double groupLocal = a.timing(share) * a.duration;
        for (const Animation& child : group->children) {
            applyAnimation(child, groupLocal - child.beginTime.value_or(0), values);
        }
    } else if (const auto* fade = std::get_if<Animation::Fade>(&a.motion)) {
        // Points into the animation, which must outlive these values.
        values.fadeFrom = &fade->from;
        values.fadeProgress = a.timing(share);
    }
    return true;
}

} // namespace rumo::ui
