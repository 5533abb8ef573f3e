#pragma once
// Animations of layer properties: basic (from, to, a timing curve), keyframes (values at key times, linear
// or cubic), springs (closed form), groups, and contents fades. A plain value until a layer takes it.

#include "RumoUI/Layers/LayerValues.h"
#include "RumoUI/Layers/Spring.h"
#include "RumoUI/Layers/Timing.h"
#include "RumoUI/Layers/Value.h"

#include <QImage>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace rumo::ui {

class Animation {
public:
    // An absent end is the value under the animation: the model value after whatever came before it.
    struct Basic {
        std::optional<Value> from;
        std::optional<Value> to;
    };
    // Without key times (or with a different count) the values are evenly spaced. Cubic runs a
    // Catmull-Rom curve through the values, its tangents taken from the neighbouring values.
    struct Keyframes {
        std::vector<Value> values;
        std::vector<double> keyTimes;
        bool cubic = false;
    };
    // Runs on seconds, not on a timing curve; `duration` is where it stops (the settling duration).
    struct Spring {
        std::optional<Value> from;
        Value to;
        SpringParameters parameters;
    };
    // The children run on the group's clock after its timing curve, each from its own begin time (seconds
    // after the group's begin; 0 when absent) for its own duration, cut off at the group's end.
    struct Group {
        std::vector<Animation> children;
    };
    // Cross-fades the layer's contents from `from` to its model contents.
    struct Fade {
        QImage from;
    };

    static Animation basic(KeyPath path, std::optional<Value> from, std::optional<Value> to, double duration);
    static Animation keyframes(KeyPath path, std::vector<Value> values, double duration);
    // Lasts the spring's settling duration.
    static Animation spring(KeyPath path, std::optional<Value> from, Value to, SpringParameters parameters);
    static Animation group(std::vector<Animation> children, double duration);
    static Animation fade(QImage from, double duration);

    KeyPath keyPath = KeyPath::opacity; // not used by groups and fades
    double duration = 0;
    // Media time; absent: the moment a layer takes it.
    std::optional<double> beginTime;
    Timing timing = Timing::linear; // not used by springs
    // Adds its value to the value under it instead of replacing it.
    bool additive = false;
    // Before its begin time it holds its first value; otherwise it does not apply then.
    bool fillsBackwards = false;
    // Runs once: `finished` when it ran to its end, false when it was removed or replaced first.
    std::function<void(bool finished)> completion;

    std::variant<Basic, Keyframes, Spring, Group, Fade> motion;
};

// Puts `animation`, `local` seconds after its begin, on top of `values`. False when it does not apply at
// that moment: before its begin without filling backwards, at or after its end, or with a duration that is
// not above 0. Values of the wrong kind for the key path change nothing.
bool applyAnimation(const Animation& animation, double local, LayerValues& values);

} // namespace rumo::ui
