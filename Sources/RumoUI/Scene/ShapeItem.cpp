/*
 * Hashes shapes from the inside out: segments feed a meter, the chosen case feeds its kind, and
 * the kind joins the rect and paint in the item's hash. The fields are listed by hand, so one
 * added to a shape counts only once it is added here too.
 */
#include "RumoUI/Scene/ShapeItem.h"

#include "RumoUI/Scene/RecordHashing.h"

using rumo::ui::hashOf;
using rumo::ui::ShapeItem;

std::size_t std::hash<ShapeItem::Segment>::operator()(const ShapeItem::Segment& segment) const noexcept {
    return hashOf(segment.fraction, segment.paint);
}

std::size_t std::hash<ShapeItem::Kind>::operator()(const ShapeItem::Kind& kind) const noexcept {
    std::size_t values = std::visit(
        [](const auto& value) -> std::size_t {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, ShapeItem::Kind::Meter>) {
                return hashOf(value.track, value.segments, value.outline);
            } else if constexpr (std::is_same_v<Case, ShapeItem::Kind::Badge>) {
                return hashOf(value.glyph, value.tint);
            } else if constexpr (std::is_same_v<Case, ShapeItem::Kind::Toggle>) {
                return hashOf(value.glyph, value.on, value.paint);
            } else {
                return 0;
            }
        },
        kind.value);
    // The index keeps cases apart whose values hash alike; a circle, which has no fields, is
    // hashed as 3 and 0.
    return hashOf(kind.value.index(), values);
}

std::size_t std::hash<ShapeItem>::operator()(const ShapeItem& item) const noexcept {
    return hashOf(item.rect, item.paint, item.kind);
}
