// The detail block of GPU, power and temperature rows. Stand-in until the block is built: one row pair for
// the GPU and one for the power, sized from the sample texts, with one hover region over it, nothing drawn.
#include "RumoUI/Scene/SceneBuilder.h"

namespace rumo::ui {

std::optional<Scene> SceneBuilder::detailRows(std::optional<double> width) const {
    const int pairs = (shows(ModuleID::gpu) ? 1 : 0) + (shows(ModuleID::power) ? 1 : 0);
    if (pairs == 0) {
        return std::nullopt;
    }
    Scene scene;
    scene.size = {width.value_or(side() + figureWidth("888.8", "W") + s(7)), s(28) * pairs - s(8)};
    scene.hovers.push_back(
        HoverRegion{{{0, 0}, scene.size}, shows(ModuleID::gpu) ? gpuHover() : powerHover()});
    return scene;
}

} // namespace rumo::ui
