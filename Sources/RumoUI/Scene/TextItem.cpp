/*
 * Derives a run's bounds from its font's metrics and hashes all its fields.
 */
#include "RumoUI/Scene/TextItem.h"

#include "RumoUI/Scene/RecordHashing.h"
#include "RumoUI/Text/Typesetter.h"

namespace rumo::ui {

Rect TextItem::frame() const {
    Typesetter::Metrics metrics = Typesetter::metrics(font);
    // With the baseline at 20, an ascent of 11 and a descent of 3, the frame starts at 9 and is 14
    // high.
    return {x, baseline - metrics.ascent, width, metrics.ascent + metrics.descent};
}

} // namespace rumo::ui

std::size_t std::hash<rumo::ui::TextItem>::operator()(const rumo::ui::TextItem& item) const noexcept {
    return rumo::ui::hashOf(item.string, item.x, item.baseline, item.width, item.font, item.paint);
}
