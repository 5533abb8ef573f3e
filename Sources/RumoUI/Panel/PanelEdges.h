#pragma once
// The set of panel edges an edge drag moves, as a bit mask: left 1, right 2, top 4, bottom 8. Top is the
// small-y side, on screen too. A corner is one horizontal and one vertical edge.

#include <QtCore/qnamespace.h>

namespace rumo::ui {

struct PanelEdges {
    int rawValue = 0;

    static const PanelEdges left;
    static const PanelEdges right;
    static const PanelEdges top;
    static const PanelEdges bottom;

    constexpr bool empty() const { return rawValue == 0; }
    // Every edge of `other` is in this set.
    constexpr bool contains(PanelEdges other) const { return (rawValue & other.rawValue) == other.rawValue; }

    constexpr PanelEdges operator|(PanelEdges other) const { return {rawValue | other.rawValue}; }
    constexpr PanelEdges operator&(PanelEdges other) const { return {rawValue & other.rawValue}; }
    constexpr PanelEdges& operator|=(PanelEdges other) {
        rawValue |= other.rawValue;
        return *this;
    }
    constexpr bool operator==(const PanelEdges&) const = default;
};

inline constexpr PanelEdges PanelEdges::left{1};
inline constexpr PanelEdges PanelEdges::right{2};
inline constexpr PanelEdges PanelEdges::top{4};
inline constexpr PanelEdges PanelEdges::bottom{8};

// The same edges as Qt names them, for QWindow::startSystemResize.
constexpr Qt::Edges qtEdges(PanelEdges edges) {
    Qt::Edges result;
    if (edges.contains(PanelEdges::left)) {
        result |= Qt::LeftEdge;
    }
    if (edges.contains(PanelEdges::right)) {
        result |= Qt::RightEdge;
    }
    if (edges.contains(PanelEdges::top)) {
        result |= Qt::TopEdge;
    }
    if (edges.contains(PanelEdges::bottom)) {
        result |= Qt::BottomEdge;
    }
    return result;
}

} // namespace rumo::ui
