// The horizontal and vertical strips. Stand-in until the layouts are built: the empty scene.
#include "RumoUI/Scene/SceneBuilder.h"

namespace rumo::ui {

Scene SceneBuilder::horizontalStrip(bool /*rich*/) const {
    return Scene();
}

Scene SceneBuilder::verticalStrip(Size /*extra*/) const {
    return Scene();
}

} // namespace rumo::ui
