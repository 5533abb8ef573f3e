// The micro tier. Stand-in until the layout is built: the empty scene.
#include "RumoUI/Scene/SceneBuilder.h"

namespace rumo::ui {

Scene SceneBuilder::micro() const {
    return Scene();
}

} // namespace rumo::ui
