#include "RumoUI/Scene/TextItem.h"

#include "RumoUI/Text/Typesetter.h"

namespace rumo::ui {

Rect TextItem::frame() const {
    Typesetter::Metrics metrics = Typesetter::metrics(font);
    return {x, baseline - metrics.ascent, width, metrics.ascent + metrics.descent};
}

} // namespace rumo::ui

std::size_t std::hash<rumo::ui::TextItem>::operator()(const rumo::ui::TextItem& item) const noexcept {
    using rumo::ui::hashField;
    std::size_t seed = 0;
    hashField(seed, item.string);
    hashField(seed, item.x);
    hashField(seed, item.baseline);
    hashField(seed, item.width);
    hashField(seed, item.font);
    hashField(seed, item.paint);
    return seed;
}
