// The memory module. Stand-in until the module is built: its size from the sample texts and one hover region
// over it, nothing drawn.
#include "RumoUI/Scene/SceneBuilder.h"

#include "RumoUI/Scene/PanelFonts.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Text/Typesetter.h"

#include <algorithm>
#include <cmath>

namespace rumo::ui {

Scene SceneBuilder::memoryModule(std::optional<double> width, bool detail) const {
    double pressureW = 0;
    if (detail) {
        for (const std::string& word : Strings::pressureWords()) {
            pressureW = std::max(pressureW, PanelFonts::width(word, unitFont()));
        }
        pressureW += s(8);
    }
    const bool temperatureJoins = !detail && temperatureLeavesTitle();
    double natural = pressureW + s(28) + PanelFonts::width("88.8", headlineFont()) + s(5) +
                     PanelFonts::width("/ 888 GB", unitFont()) + (temperatureJoins ? s(7) + side() : 0);
    natural = std::max(natural, s(63) + side());
    if (detail) {
        natural = std::max(natural,
                           s(7) + labeledWidth(Strings::pick("Compressed", "压缩"), "88.8", "GB") + side());
    }
    Scene scene;
    scene.size = {width.value_or(natural),
                  detail ? s(43) + std::ceil(Typesetter::metrics(unitFont()).capHeight) : s(34)};
    scene.hovers.push_back(HoverRegion{{{0, 0}, scene.size}, memoryHover()});
    return scene;
}

} // namespace rumo::ui
