// The frame glide's curve and pixel grid, and its steps on a real (offscreen) panel window.
#include "RumoApp/PanelWindow/FloatingPanel.h"
#include "RumoApp/PanelWindow/FrameGlide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using rumo::app::FloatingPanel;
using rumo::app::FrameGlide;
using rumo::ui::Rect;

namespace {

const Rect from{100, 100, 300, 400};
const Rect to{0, 50, 500, 200};

TEST(FrameGlide, EachEdgeMovesOnAQuarticEaseOut) {
    FrameGlide glide;
    EXPECT_EQ(glide.frameAt(from, to, 0, 1), from);
    EXPECT_EQ(glide.frameAt(from, to, 1, 1), to);
    EXPECT_EQ(glide.frameAt(from, to, 7, 1), to);
    EXPECT_EQ(glide.frameAt(from, to, -1, 1), from);
    EXPECT_EQ(glide.frameAt(from, to, std::numeric_limits<double>::quiet_NaN(), 1), from);
    // Halfway in time is 15/16 of the way: left 100 -> 0 gives 6.25, on the pixel grid 6.
    const Rect half = glide.frameAt(from, to, 0.5, 1);
    EXPECT_DOUBLE_EQ(FrameGlide::quarticEaseOut(0.5), 15.0 / 16);
    EXPECT_EQ(half.x, 6);
    EXPECT_EQ(half.maxX(), std::round(400 + 100 * 15.0 / 16));
    EXPECT_EQ(half.y, std::round(100 - 50 * 15.0 / 16));
    EXPECT_EQ(half.maxY(), std::round(500 - 250 * 15.0 / 16));
}

TEST(FrameGlide, EdgesLandOnTheScreensPixelGrid) {
    FrameGlide glide;
    // At two pixels a point an edge may stop on a half point, never between.
    const Rect r = glide.frameAt({0, 0, 100, 100}, {10, 0, 100, 100}, 0.1, 2);
    EXPECT_EQ(std::fmod(r.x * 2, 1.0), 0.0);
    EXPECT_EQ(r.x, std::round(10 * FrameGlide::quarticEaseOut(0.1) * 2) / 2);
}

TEST(FrameGlide, StepsTheWindowAndRunsItsCompletionOnceAtTheEnd) {
    FloatingPanel panel(false);
    panel.setFrame(from);
    FrameGlide glide;
    int done = 0;
    glide.start(&panel, from, to, 10.0, [&] { ++done; });
    EXPECT_TRUE(glide.running());
    glide.step(10.0 + 0.13);
    EXPECT_EQ(panel.frame(), glide.frameAt(from, to, 0.5, 1));
    EXPECT_EQ(done, 0);
    glide.step(10.0 + 0.3);
    EXPECT_EQ(panel.frame(), to);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(glide.running());
}

TEST(FrameGlide, StoppingOrStartingAgainForgetsTheCompletion) {
    FloatingPanel panel(false);
    FrameGlide glide;
    int done = 0;
    glide.start(&panel, from, to, 0, [&] { ++done; });
    glide.start(&panel, to, from, 0, nullptr); // the first one's completion never runs
    glide.step(1);
    glide.start(&panel, from, to, 0, [&] { ++done; });
    glide.stop();
    glide.step(1);
    EXPECT_EQ(done, 0);
}

TEST(FrameGlide, AGlideWhoseWindowIsGoneStops) {
    auto panel = std::make_unique<FloatingPanel>(false);
    FrameGlide glide;
    bool done = false;
    glide.start(panel.get(), from, to, 0, [&] { done = true; });
    panel.reset();
    glide.step(1);
    EXPECT_FALSE(glide.running());
    EXPECT_FALSE(done);
}

} // namespace
