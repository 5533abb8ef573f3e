#include "RumoUI/Panel/CursorSink.h"
#include "RumoUI/Panel/PanelEdges.h"

#include <gtest/gtest.h>

namespace rumo::ui {
namespace {

TEST(PanelEdgesTests, EdgesAreBitsAndCornersTheirUnions) {
    EXPECT_EQ(PanelEdges::left.rawValue, 1);
    EXPECT_EQ(PanelEdges::right.rawValue, 2);
    EXPECT_EQ(PanelEdges::top.rawValue, 4);
    EXPECT_EQ(PanelEdges::bottom.rawValue, 8);
    const PanelEdges topLeft = PanelEdges::top | PanelEdges::left;
    EXPECT_EQ(topLeft.rawValue, 5);
    EXPECT_TRUE(topLeft.contains(PanelEdges::left));
    EXPECT_FALSE(topLeft.contains(PanelEdges::left | PanelEdges::bottom));
    EXPECT_TRUE(PanelEdges{}.empty());
    EXPECT_EQ(qtEdges(PanelEdges::bottom | PanelEdges::right), Qt::BottomEdge | Qt::RightEdge);
    EXPECT_EQ(qtEdges({}), Qt::Edges());
}

// Every one of the sixteen sets: a single edge or a corner has its resize cursor, anything else the arrow.
TEST(PanelEdgesTests, ResizeCursorOfEverySet) {
    const Qt::CursorShape expected[16] = {
        Qt::ArrowCursor,     // none
        Qt::SizeHorCursor,   // left
        Qt::SizeHorCursor,   // right
        Qt::ArrowCursor,     // left and right
        Qt::SizeVerCursor,   // top
        Qt::SizeFDiagCursor, // top-left
        Qt::SizeBDiagCursor, // top-right
        Qt::ArrowCursor,     // top, left and right
        Qt::SizeVerCursor,   // bottom
        Qt::SizeBDiagCursor, // bottom-left
        Qt::SizeFDiagCursor, // bottom-right
        Qt::ArrowCursor,     // bottom, left and right
        Qt::ArrowCursor,     // top and bottom
        Qt::ArrowCursor,     Qt::ArrowCursor, Qt::ArrowCursor,
    };
    for (int raw = 0; raw < 16; ++raw) {
        EXPECT_EQ(resizeCursor({raw}), expected[raw]) << "edges " << raw;
    }
    EXPECT_EQ(resizeCursor({-1}), Qt::ArrowCursor);
    EXPECT_EQ(resizeCursor({16 | 1}), Qt::ArrowCursor);
}

} // namespace
} // namespace rumo::ui
