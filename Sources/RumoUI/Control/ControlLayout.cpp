/*
 * Turns grid positions, row numbers and the process and expanded flags into rectangles and
 * heights. Nothing is stored, so equal arguments give equal results. A disc's frame comes first,
 * and its cell and label are derived from it; rows go from a top to a full-width frame and then to
 * a highlight.
 */
#include "RumoUI/Control/ControlLayout.h"

#include "RumoCore/Config/Config.h"
#include "RumoCore/Model/RawValue.h"

namespace rumo::ui::ControlLayout {

double height(bool process, bool expanded) {
    return (process ? processHeight : collapsedHeight) + (expanded ? expandedExtra : 0);
}

// More is not in these lists; discFrame gives it a fixed column through its own flag.
std::array<std::vector<ControlItem>, 3> grid() {
    using Kind = ControlItem::Kind;
    std::array<std::vector<ControlItem>, 3> lists;
    for (ModuleID module : Config::optional) {
        lists[0].push_back(ControlItem::module(module));
    }
    lists[1] = {Kind::floating, Kind::menuBar, Kind::motion, Kind::panel, Kind::quit};
    for (PaletteID palette : allCases<PaletteID>()) {
        lists[2].push_back(ControlItem::palette(palette));
    }
    lists[2].push_back(Kind::resizeEdges);
    return lists;
}

Rect discFrame(int r, int c, bool more, bool process) {
    // Row 1, column 2 gives x = 22 + 108 = 130 and y = 66 + 22 = 88, or 200 below the process
    // rows.
    const double x = more ? moreColumn : firstColumn + columnPitch * c;
    const double y = rowPitch * r + (process ? gridTopBelowProcess : gridTop);
    return {x, y, side, side};
}

Rect discCell(const Rect& disc) {
    // As wide as the column pitch, so neighbours in a row meet without a gap: 10 to 64, then 64 to
    // 118.
    return {disc.x - 12, disc.y - 6, 54, side + 6 + 14 + 10};
}

Rect labelFrame(const Rect& disc) {
    // Centred on the disc, as 31 - 16 = 15 is half its side. At 62 wide it reaches 4 past the cell
    // on both sides.
    return {disc.x - 16, disc.y + 36, 62, 14};
}

Rect glyphFrame() {
    const double inset = (side - glyphSide) / 2;
    return {inset, inset, glyphSide, glyphSide};
}

double processRowTop(int i) {
    return 10 + rowHeight * i;
}

double listRowTop(int i, bool process) {
    // The third disc row's top (154) plus the disc, its label and margins; 112 lower below the process rows.
    return (process ? 326 : 214) + rowHeight * i;
}

Rect rowFrame(double top) {
    return {0, top, width, rowHeight};
}

Rect highlightFrame(const Rect& row) {
    return row.insetBy(12, 1);
}

} // namespace rumo::ui::ControlLayout
