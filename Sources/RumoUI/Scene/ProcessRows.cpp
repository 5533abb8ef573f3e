/*
 * Computes grid positions for process rows and hashes the row records. Each hash covers the fields
 * its record's equality compares, so a field added to a record belongs here too.
 */
#include "RumoUI/Scene/ProcessRows.h"

#include "RumoUI/Scene/RecordHashing.h"

namespace rumo::ui {

Rect ProcessRowsItem::frame(int index) const {
    // Keeps the division and remainder below from dividing by zero. With 3 per column, index 4
    // lands in column 1, row 1.
    int p = perColumn < 1 ? 1 : perColumn;
    int column = index / p;
    int row = index % p;
    return {column * (columnWidth + columnGap), row * pitch, columnWidth, rowHeight};
}

} // namespace rumo::ui

using rumo::ui::hashOf;

std::size_t std::hash<rumo::ui::ProcessCard::Member>::operator()(
    const rumo::ui::ProcessCard::Member& member) const noexcept {
    return hashOf(member.name, member.value, member.unit);
}

std::size_t std::hash<rumo::ui::ProcessCard>::operator()(const rumo::ui::ProcessCard& card) const noexcept {
    return hashOf(card.name, card.appPath, card.cpu, card.cpuShare, card.memory, card.memoryUnit,
                  card.memoryShare, card.members);
}

std::size_t std::hash<rumo::ui::ProcessRow>::operator()(const rumo::ui::ProcessRow& row) const noexcept {
    return hashOf(row.key, row.name, row.appPath, row.value, row.unit, row.share, row.card);
}
