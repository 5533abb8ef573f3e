#include "RumoUI/Scene/ProcessRows.h"

#include "RumoUI/Scene/RecordHashing.h"

namespace rumo::ui {

Rect ProcessRowsItem::frame(int index) const {
    int p = perColumn < 1 ? 1 : perColumn;
    int column = index / p;
    int row = index % p;
    return {column * (columnWidth + columnGap), row * pitch, columnWidth, rowHeight};
}

} // namespace rumo::ui

using rumo::ui::hashField;

std::size_t std::hash<rumo::ui::ProcessCard::Member>::operator()(
    const rumo::ui::ProcessCard::Member& member) const noexcept {
    std::size_t seed = 0;
    hashField(seed, member.name);
    hashField(seed, member.value);
    hashField(seed, member.unit);
    return seed;
}

std::size_t std::hash<rumo::ui::ProcessCard>::operator()(const rumo::ui::ProcessCard& card) const noexcept {
    std::size_t seed = 0;
    hashField(seed, card.name);
    hashField(seed, card.appPath);
    hashField(seed, card.cpu);
    hashField(seed, card.cpuShare);
    hashField(seed, card.memory);
    hashField(seed, card.memoryUnit);
    hashField(seed, card.memoryShare);
    hashField(seed, card.members);
    return seed;
}

std::size_t std::hash<rumo::ui::ProcessRow>::operator()(const rumo::ui::ProcessRow& row) const noexcept {
    std::size_t seed = 0;
    hashField(seed, row.key);
    hashField(seed, row.name);
    hashField(seed, row.appPath);
    hashField(seed, row.value);
    hashField(seed, row.unit);
    hashField(seed, row.share);
    hashField(seed, row.card);
    return seed;
}
