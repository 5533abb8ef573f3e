// Where the pop-up may stand: on the screen under it, inside that screen's visible frame.
#include "RumoUI/Control/ControlLayout.h"
#include "RumoUI/Control/ControlPanel.h"

#include <algorithm>

namespace rumo::ui {

double ControlPanel::height(bool process, bool expanded) {
    return ControlLayout::height(process, expanded);
}

Rect ControlPanel::fitted(Rect target, const std::vector<ScreenArea>& screens,
                          const std::optional<ScreenArea>& main) {
    const Point probe{target.midX(), target.y + 1};
    std::optional<ScreenArea> screen;
    for (const ScreenArea& candidate : screens) {
        if (candidate.frame.contains(probe)) {
            screen = candidate;
            break;
        }
    }
    if (!screen) {
        screen = main;
    }
    if (!screen) {
        return target;
    }
    const Rect& visible = screen->visible;
    // On a screen too small for the pop-up the later clamp of each pair wins: the right edge and the top
    // edge stay in view.
    target.x = std::max(target.x, visible.minX() + margin);
    target.x = std::min(target.x, visible.maxX() - target.width - margin);
    target.y = std::min(target.y, visible.maxY() - target.height - margin);
    target.y = std::max(target.y, visible.minY() + margin);
    return target;
}

} // namespace rumo::ui
