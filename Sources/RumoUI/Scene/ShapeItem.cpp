#include "RumoUI/Scene/ShapeItem.h"

#include "RumoUI/Scene/RecordHashing.h"

using rumo::ui::hashField;
using rumo::ui::ShapeItem;

std::size_t std::hash<ShapeItem::Segment>::operator()(const ShapeItem::Segment& segment) const noexcept {
    std::size_t seed = 0;
    hashField(seed, segment.fraction);
    hashField(seed, segment.paint);
    return seed;
}

std::size_t std::hash<ShapeItem::Kind>::operator()(const ShapeItem::Kind& kind) const noexcept {
    std::size_t seed = std::hash<std::size_t>{}(kind.value.index());
    std::visit(
        [&seed](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, ShapeItem::Kind::Meter>) {
                hashField(seed, value.track);
                hashField(seed, value.segments);
                hashField(seed, value.outline);
            } else if constexpr (std::is_same_v<Case, ShapeItem::Kind::Badge>) {
                hashField(seed, value.glyph);
                hashField(seed, value.tint);
            } else if constexpr (std::is_same_v<Case, ShapeItem::Kind::Toggle>) {
                hashField(seed, value.glyph);
                hashField(seed, value.on);
                hashField(seed, value.paint);
            }
        },
        kind.value);
    return seed;
}

std::size_t std::hash<ShapeItem>::operator()(const ShapeItem& item) const noexcept {
    std::size_t seed = 0;
    hashField(seed, item.rect);
    hashField(seed, item.paint);
    hashField(seed, item.kind);
    return seed;
}
