/*
 * Works out the hover chip's text, size and place from its arguments alone, without touching a
 * window.
 */
#include "RumoUI/Panel/HoverChip.h"

#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Text/Typesetter.h"

#include <algorithm>
#include <cmath>

namespace rumo::ui {

std::string HoverChip::text(const std::optional<HoverRegion>& region, const Scene& scene) {
    if (!region) {
        return {};
    }
    if (!region->text.empty()) {
        return region->text;
    }
    // The sign is checked before the cast, as a negative index would turn into a huge unsigned
    // one.
    if (region->coreIndex && scene.bars && *region->coreIndex >= 0 &&
        std::size_t(*region->coreIndex) < scene.bars->cores.size()) {
        return Strings::core(scene.bars->cores[std::size_t(*region->coreIndex)]);
    }
    return {};
}

Size HoverChip::size(std::string_view text) {
    return {std::ceil(Typesetter::line(text, font).width) + 2 * padding, height};
}

double HoverChip::baseline() {
    const Typesetter::Metrics metrics = Typesetter::metrics(font);
    // With an ascent of 10 and a descent of 3, the baseline lies at (20 - 13) / 2 + 10 = 13.5.
    return (height - metrics.ascent - metrics.descent) / 2 + metrics.ascent;
}

Rect HoverChip::placed(Size size, Point pointer, const std::optional<Rect>& visible) {
    Rect frame{pointer.x - size.width / 2, pointer.y - rise - size.height, size.width, size.height};
    if (!visible) {
        return frame;
    }
    // Near the right edge the later clamp wins: the chip's right edge stays in view.
    frame.x = std::max(frame.x, visible->minX() + sideGap);
    frame.x = std::min(frame.x, visible->maxX() - size.width - sideGap);
    // With the visible top at 0 and the pointer at y 30, the chip would start at -2, so it goes
    // below the pointer to 46.
    if (frame.minY() < visible->minY() + topGap) {
        frame.y = pointer.y + drop;
    }
    return frame;
}

} // namespace rumo::ui
