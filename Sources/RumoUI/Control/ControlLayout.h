#pragma once
// The control face's geometry in points, y down from its top-left corner: the disc grid, the process rows
// above it, the list rows below it, and the heights the pop-up takes from them. Pure numbers.

#include "RumoUI/Control/ControlItem.h"
#include "RumoUI/Geometry/Geometry.h"

#include <array>
#include <vector>

namespace rumo::ui::ControlLayout {

inline constexpr double width = 290;
inline constexpr double side = 30;        // a disc's diameter
inline constexpr double columnPitch = 54; // columns at 22, 76, 130, 184, 238
inline constexpr double firstColumn = 22;
inline constexpr double moreColumn = 238; // More always stands in the fifth column
inline constexpr double rowPitch = 66;
inline constexpr double gridTop = 22;
inline constexpr double gridTopBelowProcess = 134;
inline constexpr double glyphSide = 15;
inline constexpr double ringSide = 36;
inline constexpr double ringLine = 2;
inline constexpr double rowHeight = 34;
inline constexpr double rowContentInset = 22;
inline constexpr double rowContentWidth = width - 2 * rowContentInset; // 246
inline constexpr double titleValueGap = 12;
inline constexpr double highlightRadius = 8;
inline constexpr double backdropRadius = 18;

inline constexpr double collapsedHeight = 222;
inline constexpr double processHeight = 334;
inline constexpr double expandedExtra = 248;

// 222, or 334 with the process rows, plus 248 while the list rows show.
double height(bool process, bool expanded);

// The grid, top to bottom: the optional modules; the switches and actions; the palettes, Resize and More.
std::array<std::vector<ControlItem>, 3> grid();
inline constexpr std::array<ControlItem, 3> processRows{ControlItem::Kind::process, ControlItem::Kind::end,
                                                        ControlItem::Kind::forceEnd};
inline constexpr std::array<ControlItem, 7> listed{ControlItem::Kind::shows,   ControlItem::Kind::interval,
                                                   ControlItem::Kind::rows,    ControlItem::Kind::language,
                                                   ControlItem::Kind::updates, ControlItem::Kind::login,
                                                   ControlItem::Kind::file};

// The disc at grid row r and column c (More at its own column whatever c is).
Rect discFrame(int r, int c, bool more, bool process);
// The hit area: 12 to the left, 6 above, 54 wide and 60 high (disc, gap, label, margin).
Rect discCell(const Rect& disc);
Rect labelFrame(const Rect& disc);
// The icon, centred in the disc, in the disc's own coordinates.
Rect glyphFrame();

double processRowTop(int i);
double listRowTop(int i, bool process);
Rect rowFrame(double top);
Rect highlightFrame(const Rect& row);

} // namespace rumo::ui::ControlLayout
