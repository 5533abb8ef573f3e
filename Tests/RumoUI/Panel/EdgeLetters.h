#pragma once
// One letter an edge, so tables of grabbed edges read as the corners they name (T | L).

#include "RumoUI/Panel/PanelEdges.h"

namespace rumo::ui::test::edge_letters {

inline constexpr PanelEdges none{};
inline constexpr PanelEdges L = PanelEdges::left;
inline constexpr PanelEdges R = PanelEdges::right;
inline constexpr PanelEdges T = PanelEdges::top;
inline constexpr PanelEdges B = PanelEdges::bottom;

} // namespace rumo::ui::test::edge_letters
