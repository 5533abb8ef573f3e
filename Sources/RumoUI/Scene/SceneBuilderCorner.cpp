// The corner tier. Stand-in until the layout is built: the empty scene.
#include "RumoUI/Scene/SceneBuilder.h"

namespace rumo::ui {

Scene SceneBuilder::corner(Size extra) const {
    if (gpuColumn()) {
        return cornerPairs(extra);
    }
    return Scene();
}

Scene SceneBuilder::cornerPairs(Size /*extra*/) const {
    return Scene();
}

} // namespace rumo::ui
