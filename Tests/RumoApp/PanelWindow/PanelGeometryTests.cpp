// The panel's frame arithmetic by its intent, in Qt's y-down screen space: where the panel first stands,
// when it counts as off screen, which corner stays when it changes size, the snap, the edge drag and the
// size request.
#include "RumoApp/PanelWindow/PanelGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using rumo::app::PanelGeometry;
using rumo::ui::PanelEdges;
using rumo::ui::Point;
using rumo::ui::Rect;
using rumo::ui::Size;
using Anchor = PanelGeometry::Anchor;

namespace {

// A 1280 x 800 screen whose top 30 points a bar takes.
const Rect visible{0, 30, 1280, 770};

TEST(PanelGeometry, FirstPlacementIsTheVisibleAreasTopRightCornerFourteenIn) {
    const Point at = PanelGeometry::firstPlacement(visible, {300, 420});
    EXPECT_EQ(at, (Point{1280 - 14 - 300, 30 + 14}));
    // On a second screen to the right, the same rule in its own coordinates.
    EXPECT_EQ(PanelGeometry::firstPlacement({1280, 0, 1920, 1080}, {300, 420}), (Point{3200 - 314, 14}));
}

TEST(PanelGeometry, AFrameThatOnlyGrazesAScreenCountsAsOffIt) {
    const std::vector<Rect> screens{visible};
    // 19 points inside horizontally, or 9 vertically, is grazing; 21 and 11 are on screen.
    EXPECT_FALSE(PanelGeometry::isOnScreen({-300 + 19, 100, 300, 400}, screens));
    EXPECT_TRUE(PanelGeometry::isOnScreen({-300 + 21, 100, 300, 400}, screens));
    EXPECT_FALSE(PanelGeometry::isOnScreen({100, 800 - 9, 300, 400}, screens));
    EXPECT_TRUE(PanelGeometry::isOnScreen({100, 800 - 11, 300, 400}, screens));
    EXPECT_FALSE(PanelGeometry::isOnScreen({100, 100, 300, 400}, {}));
    // A frame narrower than the insets is still found by its middle.
    EXPECT_TRUE(PanelGeometry::isOnScreen({100, 100, 10, 10}, screens));
}

TEST(PanelGeometry, APanelLeftOnADisconnectedScreenComesBackToTheMainScreensCorner) {
    const Rect leftBehind{1400, 200, 300, 400}; // it was on a screen to the right, which is gone
    const auto pulled = PanelGeometry::pulledOnScreen(leftBehind, {visible}, visible);
    ASSERT_TRUE(pulled);
    EXPECT_EQ(*pulled, (Point{1280 - 14 - 300, 44}));
    EXPECT_FALSE(PanelGeometry::pulledOnScreen({100, 100, 300, 400}, {visible}, visible));
    EXPECT_FALSE(PanelGeometry::pulledOnScreen(leftBehind, {}, std::nullopt));
}

TEST(PanelGeometry, TheNearestCornerIsTheOneTowardsTheScreensCorner) {
    struct Case {
        Rect frame;
        Anchor expected;
    };
    const Case cases[] = {
        {{966, 44, 300, 420}, {true, true}},    // top right
        {{14, 44, 300, 420}, {false, true}},    // top left
        {{966, 500, 300, 286}, {true, false}},  // bottom right
        {{14, 500, 300, 286}, {false, false}},  // bottom left
        {{490, 215, 300, 400}, {false, false}}, // centred exactly: left and bottom
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelGeometry::nearestCorner(c.frame, visible), c.expected)
            << c.frame.x << "," << c.frame.y;
    }
    EXPECT_EQ(PanelGeometry::nearestCorner({10, 10, 10, 10}, std::nullopt), (Anchor{true, true}));
}

TEST(PanelGeometry, AHugKeepsTheChosenCornerWhereItWas) {
    const Rect frame{966, 44, 300, 420};
    const Size size{400, 300};
    EXPECT_EQ(PanelGeometry::hugTarget(frame, size, {true, true}), (Rect{866, 44, 400, 300}));
    EXPECT_EQ(PanelGeometry::hugTarget(frame, size, {false, true}), (Rect{966, 44, 400, 300}));
    EXPECT_EQ(PanelGeometry::hugTarget(frame, size, {true, false}), (Rect{866, 164, 400, 300}));
    EXPECT_EQ(PanelGeometry::hugTarget(frame, size, {false, false}), (Rect{966, 164, 400, 300}));
    // Sizes of part points land on whole points, so a hug to the frame it has is recognised as no change.
    EXPECT_EQ(PanelGeometry::hugTarget(frame, {299.6, 420.4}, {true, true}), frame);
}

TEST(PanelGeometry, SnappingTakesAMarginCloserThanTwelvePoints) {
    const Rect frame{14 + 11, 300, 300, 400};
    EXPECT_EQ(PanelGeometry::snapped(frame, visible).x, 14);
    EXPECT_EQ(PanelGeometry::snapped(frame.offsetBy(1, 0), visible).x, 14 + 12);
    EXPECT_EQ(PanelGeometry::snapped({1280 - 14 - 300 - 5, 300, 300, 400}, visible).x, 1280 - 14 - 300);
    // Top margin from the visible area's top, bottom margin from its bottom.
    EXPECT_EQ(PanelGeometry::snapped({500, 30 + 14 + 8, 300, 400}, visible).y, 44);
    EXPECT_EQ(PanelGeometry::snapped({500, 800 - 14 - 400 + 3, 300, 400}, visible).y, 800 - 14 - 400);
    EXPECT_EQ(PanelGeometry::snapped({500, 300, 300, 400}, visible), (Rect{500, 300, 300, 400}));
}

TEST(PanelGeometry, WhenBothMarginsOfAnAxisAreNearTheRightAndTheTopWin) {
    // A screen only a little larger than the panel: both margins of each axis are near.
    const Rect tight{0, 0, 340, 440};
    const Rect snapped = PanelGeometry::snapped({15, 15, 310, 410}, tight);
    EXPECT_EQ(snapped.x, 340 - 14 - 310);
    EXPECT_EQ(snapped.y, 14);
}

TEST(PanelGeometry, AnEdgeDragFollowsThePointerAndStopsAtTheMinimum) {
    const Rect start{500, 200, 300, 400};
    const Size minimum{120, 90};
    struct Case {
        PanelEdges edges;
        Point offset;
        Rect expected;
    };
    const Case cases[] = {
        {PanelEdges::left, {50, 0}, {550, 200, 250, 400}},
        {PanelEdges::left, {-40, 0}, {460, 200, 340, 400}},
        {PanelEdges::left, {1000, 0}, {800 - 120, 200, 120, 400}}, // the left edge stops at right - minimum
        {PanelEdges::right, {-1000, 0}, {500, 200, 120, 400}},
        {PanelEdges::right, {70, 30}, {500, 200, 370, 400}}, // the vertical offset moves nothing
        {PanelEdges::top, {0, -50}, {500, 150, 300, 450}},
        {PanelEdges::top, {0, 1000}, {500, 600 - 90, 300, 90}},
        {PanelEdges::bottom, {0, 25}, {500, 200, 300, 425}},
        {PanelEdges::bottom, {0, -1000}, {500, 200, 300, 90}},
        {PanelEdges::bottom | PanelEdges::right, {20, 30}, {500, 200, 320, 430}},
        {PanelEdges::top | PanelEdges::left, {-10, -20}, {490, 180, 310, 420}},
        {PanelEdges{}, {99, 99}, start},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelGeometry::edgeDragFrame(start, c.offset, c.edges, minimum), c.expected)
            << "edges " << c.edges.rawValue << " offset " << c.offset.x << "," << c.offset.y;
    }
}

TEST(PanelGeometry, AfterAResizeTheEdgesTheUserDidNotDragStay) {
    const Rect start{500, 200, 300, 400};
    const Anchor nearest{false, false};
    // The left edge dragged: the right edge stays.
    EXPECT_EQ(PanelGeometry::cornerAfterResize(start, {560, 200, 240, 400}, nearest), (Anchor{true, false}));
    // The bottom-right corner dragged: the top-left corner stays.
    EXPECT_EQ(PanelGeometry::cornerAfterResize(start, {500, 200, 350, 450}, {true, true}),
              (Anchor{false, true}));
    // The top edge dragged: the bottom stays.
    EXPECT_EQ(PanelGeometry::cornerAfterResize(start, {500, 150, 300, 450}, {true, true}),
              (Anchor{true, false}));
    // Half a point is no move: the nearest corner decides.
    EXPECT_EQ(PanelGeometry::cornerAfterResize(start, {500.5, 199.5, 300, 400.5}, nearest), nearest);
}

TEST(PanelGeometry, ASizeRequestIsExactlyTwoNumbersJoinedByX) {
    struct Case {
        const char* text;
        std::optional<Size> expected;
    };
    const Case cases[] = {
        {"640x480", Size{640, 480}},
        {"640.5x480", Size{640.5, 480}},
        {"x640xx480x", Size{640, 480}},   // empty pieces are dropped
        {"640xwidex480", Size{640, 480}}, // pieces that are not numbers are dropped
        {"640x", std::nullopt},
        {"640", std::nullopt},
        {"", std::nullopt},
        {"1x2x3", std::nullopt},
        {"640X480", std::nullopt},
        {"640 x 480", std::nullopt},
        {"nanx480", std::nullopt}, // a parser's numbers, but no size
        {"infxinf", std::nullopt},
        {"0x480", std::nullopt},
        {"-640x480", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelGeometry::parseSizeRequest(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(PanelGeometry, ThePanelsScreenIsTheOneHoldingMostOfIt) {
    const std::vector<Rect> screens{{0, 0, 1280, 800}, {1280, 0, 1920, 1080}};
    EXPECT_EQ(PanelGeometry::screenOf({1200, 100, 300, 400}, screens), 1u);
    EXPECT_EQ(PanelGeometry::screenOf({1000, 100, 300, 400}, screens), 0u);
    EXPECT_FALSE(PanelGeometry::screenOf({-900, 100, 300, 400}, screens));
}

} // namespace
