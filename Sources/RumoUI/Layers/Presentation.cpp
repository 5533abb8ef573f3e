/*
 * Builds presented values on a copy of the model, so the layer's model stays untouched.
 */
#include "RumoUI/Layers/Presentation.h"

namespace rumo::ui {

LayerValues presentation(const Layer& layer, double t) {
    LayerValues values = layer.model();
    for (const Layer::Running& running : layer.animations()) {
        // With begin 3 and t 5, the animation is applied at 2.
        applyAnimation(running.animation, t - running.begin, values);
    }
    return values;
}

Value presentedValue(const Layer& layer, KeyPath path, double t) {
    return presentation(layer, t).get(path);
}

} // namespace rumo::ui
