// Which edges a point of the halo grabs. Points are given relative to the panel's top-left corner; the
// halo's view starts one ring width further out.
#include "EdgeLetters.h"
#include "RumoUI/Panel/HaloView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rumo::ui {
namespace {

using namespace test::edge_letters;

struct Case {
    double panelWidth;
    double panelHeight;
    Point panelPoint;
    PanelEdges expected;
};

PanelEdges grabbed(double panelWidth, double panelHeight, Point panelPoint) {
    const double ring = HaloView::ring;
    return HaloView::edges({panelWidth + 2 * ring, panelHeight + 2 * ring},
                           {panelPoint.x + ring, panelPoint.y + ring});
}

TEST(HaloZonesTests, CornersReachTheirLengthAlongEachSideAndTheRestOfTheRingIsTheNearestEdge) {
    const std::vector<Case> cases = {
        // 300 x 420: a third of the short side is 100, so the corner length is the cap, 20.
        {300, 420, {-3, 10}, T | L},
        {300, 420, {-3, 40}, L},
        {300, 420, {-3, 19.5}, T | L},
        {300, 420, {-3, 20}, L},
        {300, 420, {19.5, -3}, T | L},
        {300, 420, {20, -3}, T},
        {300, 420, {150, -6}, T},
        {300, 420, {279.5, -1}, T},
        {300, 420, {280, -1}, T | R},
        {300, 420, {303, 200}, R},
        {300, 420, {150, 423}, B},
        {300, 420, {-6, 400}, B | L},
        {300, 420, {305.5, 425.5}, B | R},
        // 45 wide: a third is 15.
        {45, 60, {-3, 14.5}, T | L},
        {45, 60, {-3, 15}, L},
        {45, 60, {30, -3}, T | R},
        {45, 60, {29.5, -3}, T},
        {45, 60, {50, 45}, B | R},
        {45, 60, {50, 44.5}, R},
        // 60 wide but 45 tall: the short side decides.
        {60, 45, {15, 48}, B},
        {60, 45, {14.5, 48}, B | L},
        // A panel of 3 x 3 still has a ring, with corners of 1.
        {3, 3, {-1, 0.5}, T | L},
        {3, 3, {-1, 1.5}, L},
        {3, 3, {-1, 2}, B | L},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grabbed(c.panelWidth, c.panelHeight, c.panelPoint), c.expected)
            << c.panelWidth << " x " << c.panelHeight << " at (" << c.panelPoint.x << ", " << c.panelPoint.y
            << ")";
    }
}

// The panel's right and bottom edges are outside it, like every rectangle's: the first column and row past
// the panel belong to the ring, the last ones of the halo do not.
TEST(HaloZonesTests, SharedEdgesAreHalfOpen) {
    EXPECT_EQ(grabbed(300, 420, {300, 200}), R);
    EXPECT_EQ(grabbed(300, 420, {299.5, 200}), none);
    EXPECT_EQ(grabbed(300, 420, {150, 420}), B);
    EXPECT_EQ(grabbed(300, 420, {150, 419.5}), none);
    EXPECT_EQ(grabbed(300, 420, {-6, 200}), L);
    EXPECT_EQ(grabbed(300, 420, {306, 200}), none);
    EXPECT_EQ(grabbed(300, 420, {150, 426}), none);
    EXPECT_EQ(grabbed(300, 420, {-6.5, 200}), none);
}

TEST(HaloZonesTests, NothingOverThePanelAwayFromItsCornersOutsideTheHaloOrAroundNoPanel) {
    EXPECT_EQ(grabbed(300, 420, {150, 210}), none);
    EXPECT_EQ(grabbed(300, 420, {5, 5}), T | L); // covered by the panel, which takes such presses itself
    EXPECT_EQ(grabbed(300, 420, {-20, 200}), none);
    EXPECT_EQ(grabbed(300, 420, {NAN, 200}), none);
    EXPECT_EQ(grabbed(0, 420, {-3, 200}), none);
    EXPECT_EQ(grabbed(300, -2, {-3, 0}), none);
    EXPECT_EQ(HaloView::edges({12, 12}, {0, 0}), none);
    EXPECT_EQ(HaloView::edges({NAN, 40}, {1, 1}), none);
}

} // namespace
} // namespace rumo::ui
