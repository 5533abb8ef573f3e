// The process module. Stand-in until the module is built: its size from the sample texts and one hover region
// over it, nothing drawn.
#include "RumoUI/Scene/SceneBuilder.h"

#include "RumoUI/Scene/PanelFonts.h"

#include <algorithm>

namespace rumo::ui {

Scene SceneBuilder::processModule(std::optional<double> width, int count, bool roomy, bool wide) const {
    const double columnW = s(7) + s(20) + s(8) + (roomy ? s(124) : s(92)) + s(3) +
                           PanelFonts::width("888.8", figureFont()) + PanelFonts::width("%", unitFont());
    const double header = wide ? s(28) : 0;
    Scene scene;
    scene.size = {width.value_or(wide ? 2 * columnW + s(22) : columnW),
                  header + s(20) + s(28) * std::max(count - 1, 0)};
    scene.hovers.push_back(HoverRegion{{{0, 0}, scene.size}, reasonOf(&Snapshot::processes)});
    return scene;
}

} // namespace rumo::ui
