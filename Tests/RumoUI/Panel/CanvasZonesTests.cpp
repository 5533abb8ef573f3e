// Where a press on the canvas resizes the panel, when the pin and hide buttons show, and how a press becomes
// a click or a window drag. All pure.
#include "EdgeLetters.h"
#include "RumoUI/Panel/CanvasPress.h"
#include "RumoUI/Panel/CanvasZones.h"

#include <gtest/gtest.h>

#include <vector>

namespace rumo::ui {
namespace {

using namespace test::edge_letters;

struct Zone {
    Size bounds;
    Point point;
    PanelEdges expected;
};

TEST(CanvasZonesTests, CornerSquaresThenEdgeBandsShrinkingOnSmallPanels) {
    const std::vector<Zone> cases = {
        // 300 x 200: corners 20, bands 9.
        {{300, 200}, {25, 5}, T},
        {{300, 200}, {5, 25}, L},
        {{300, 200}, {15, 15}, T | L},
        {{300, 200}, {295, 195}, B | R},
        {{300, 200}, {150, 100}, none},
        {{300, 200}, {150, 8.9}, T},
        {{300, 200}, {150, 9}, none},
        {{300, 200}, {19.9, 100}, none},
        {{300, 200}, {8.9, 100}, L},
        {{300, 200}, {292, 100}, R},
        {{300, 200}, {150, 192}, B},
        {{300, 200}, {19.9, 180}, B | L},
        {{300, 200}, {285, 3}, T | R},
        // Half-open on the far sides: each zone is as wide there as on the near side.
        {{300, 200}, {291, 100}, R},
        {{300, 200}, {290.9, 100}, none},
        {{300, 200}, {280, 190}, B | R},
        {{300, 200}, {279.9, 191}, B},
        {{300, 200}, {150, 191}, B},
        {{300, 200}, {150, 190.9}, none},
        // Outside the view: nothing, the far edges themselves included.
        {{300, 200}, {300, 100}, none},
        {{300, 200}, {150, 200}, none},
        {{300, 200}, {-0.1, 100}, none},
        // 60 x 40: corners a third of 40 (13.3), bands capped at 9 (a quarter would be 10).
        {{60, 40}, {13.2, 13.2}, T | L},
        {{60, 40}, {13.4, 5}, T},
        {{60, 40}, {13.4, 20}, none},
        {{60, 40}, {8.9, 20}, L},
        {{60, 40}, {47, 27}, B | R},
        // 24 x 24: corners 8, bands 6; the middle is free.
        {{24, 24}, {7.9, 7.9}, T | L},
        {{24, 24}, {12, 5.9}, T},
        {{24, 24}, {12, 12}, none},
        {{24, 24}, {12, 18}, B},
    };
    for (const Zone& zone : cases) {
        EXPECT_EQ(CanvasZones::edges(zone.bounds, zone.point, std::nullopt), zone.expected)
            << zone.bounds.width << " x " << zone.bounds.height << " at (" << zone.point.x << ", "
            << zone.point.y << ")";
    }
}

TEST(CanvasZonesTests, VisibleButtonsAreNeverAResizeZone) {
    // The buttons' frame on a 300 x 200 panel: 7 in from the top and right.
    const Rect buttons{239, 7, 54, 24};
    EXPECT_EQ(CanvasZones::edges({300, 200}, {290, 10}, std::nullopt), T | R);
    EXPECT_EQ(CanvasZones::edges({300, 200}, {290, 10}, buttons), none);
    EXPECT_EQ(CanvasZones::edges({300, 200}, {245, 8}, buttons), none);
    // Around them the zones are as before.
    EXPECT_EQ(CanvasZones::edges({300, 200}, {295, 10}, buttons), T | R);
    EXPECT_EQ(CanvasZones::edges({300, 200}, {250, 5}, buttons), T);
}

TEST(CanvasZonesTests, ButtonsShowNearTheTopOrNearThemWhereTheyHaveRoom) {
    const Rect buttons{239, 7, 54, 24};
    EXPECT_TRUE(CanvasZones::buttonsWanted(Point{20, 37.9}, true, buttons));
    EXPECT_FALSE(CanvasZones::buttonsWanted(Point{20, 38}, true, buttons));
    EXPECT_TRUE(CanvasZones::buttonsWanted(Point{260, 38.9}, true, buttons)); // 8 below their bottom
    EXPECT_FALSE(CanvasZones::buttonsWanted(Point{260, 39}, true, buttons));  // half-open
    EXPECT_TRUE(CanvasZones::buttonsWanted(Point{231, 30}, true, buttons));   // 8 to their left
    EXPECT_FALSE(CanvasZones::buttonsWanted(Point{20, 5}, false, buttons));   // no room
    EXPECT_FALSE(CanvasZones::buttonsWanted(std::nullopt, true, buttons));    // no pointer
}

TEST(CanvasPressTests, AClickFiresOnlyWhenReleasedInsideAndAMoveOverThreePointsDrags) {
    const ClickRegion row{{10, 40, 100, 20}, ClickAction::process("safari")};
    const Point origin{5, 5};
    struct Step {
        std::vector<Point> moves;
        Point release;
        bool drags;
        bool fires;
    };
    const std::vector<Step> steps = {
        {{}, {60, 55}, false, true},
        {{{62, 57}, {58, 53}}, {62, 57}, false, true}, // a 2-point wiggle keeps the click
        {{{63, 55}}, {63, 55}, false, true},           // 3 exactly is still a wiggle
        {{{60, 59.5}}, {60, 59.5}, true, false},       // over 3 down: a drag, nothing opens
        {{{56.5, 55}}, {60, 55}, true, false},         // over 3 left
        {{}, {60, 66}, false, false},                  // released below the row: cancelled
        {{}, {115, 55}, false, false},                 // on its right edge: outside, half-open
    };
    for (const Step& step : steps) {
        CanvasPress press;
        press.press(row, {60, 55});
        bool dragged = false;
        for (Point move : step.moves) {
            dragged = press.drag(move) || dragged;
        }
        EXPECT_EQ(dragged, step.drags);
        const std::optional<ClickAction> fired = press.release(step.release, origin);
        EXPECT_EQ(fired.has_value(), step.fires) << step.release.x << ", " << step.release.y;
        if (fired) {
            EXPECT_EQ(*fired, row.action);
        }
        EXPECT_FALSE(press.pressing());
    }
    CanvasPress idle;
    EXPECT_FALSE(idle.drag({100, 100}));
    EXPECT_FALSE(idle.release({60, 55}, origin));
}

} // namespace
} // namespace rumo::ui
