// The network module. Stand-in until the module is built: its size from the sample texts and one hover region
// over it, nothing drawn.
#include "RumoUI/Scene/SceneBuilder.h"

namespace rumo::ui {

Scene SceneBuilder::networkModule(std::optional<double> width, bool longUnits) const {
    Scene scene;
    scene.size = {width.value_or(side() + figureWidth("888.8", longUnits ? "MB/s" : "M") + s(7)), s(20)};
    scene.hovers.push_back(HoverRegion{{{0, 0}, scene.size}, reasonOf(&Snapshot::network)});
    return scene;
}

} // namespace rumo::ui
