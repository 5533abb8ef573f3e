// Attaching, fitting and detaching the halo on the offscreen platform, with the compositor's answer fixed.
#include "RumoUI/Panel/ResizeHalo.h"
#include "RumoUI/Surface/Compositor.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace rumo::ui {
namespace {

// Runs one ResizeHalo against two shown widgets and checks which of them is its parent, whether
// its window is visible and what frame it has. The fixture fixes the compositor's answer before
// the panels are shown, and a test that needs another answer installs it before calling attach.
// The expected frame is the panel's own with 6 added on each side.
class HaloAttachTest : public testing::Test {
protected:
    void SetUp() override {
        Compositor::install(std::make_unique<FixedCompositor>(true));
        for (QWidget* window : {&panel, &other}) {
            window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        }
        panel.setGeometry(200, 150, 300, 420);
        other.setGeometry(700, 100, 200, 100);
        panel.show();
        other.show();
    }
    void TearDown() override { Compositor::install(nullptr); }

    // Both sides take 6, so the size grows by 12: the panel at 200, 150 of 300 x 420 gives 194,
    // 144 of 312 x 432.
    static Rect grown(Rect r) { return {r.x - 6, r.y - 6, r.width + 12, r.height + 12}; }

    QWidget panel;
    QWidget other;
    ResizeHalo halo;
};

TEST_F(HaloAttachTest, AttachingShowsTheRingAroundThePanel) {
    halo.attach(&panel);
    EXPECT_EQ(halo.parent(), &panel);
    EXPECT_TRUE(halo.window().isVisible());
    EXPECT_EQ(halo.window().frame(), Rect(194, 144, 312, 432));
    EXPECT_EQ(halo.view().size(), QSize(312, 432));
}

TEST_F(HaloAttachTest, WithoutACompositorTheHaloStaysOrGoesAway) {
    Compositor::install(std::make_unique<FixedCompositor>(false));
    halo.attach(&panel);
    EXPECT_EQ(halo.parent(), nullptr);
    EXPECT_FALSE(halo.window().isVisible());

    // The compositor goes away while the halo is attached: the next attach has to undo the first
    // one, not just refuse.
    Compositor::install(std::make_unique<FixedCompositor>(true));
    halo.attach(&panel);
    Compositor::install(std::make_unique<FixedCompositor>(false));
    halo.attach(&panel);
    EXPECT_EQ(halo.parent(), nullptr);
    EXPECT_FALSE(halo.window().isVisible());
}

// A second attach to the same panel only refits; one detach then leaves nothing following the panel.
TEST_F(HaloAttachTest, AttachingTwiceRefitsAndOneDetachUndoesIt) {
    halo.attach(&panel);
    // Moves the ring off the panel, to -6, -6 of 62 x 62, so the check below passes only if the
    // second attach fits it again.
    halo.fit({0, 0, 50, 50});
    halo.attach(&panel);
    EXPECT_EQ(halo.window().frame(), grown(frameOf(panel)));
    halo.detach();
    EXPECT_EQ(halo.parent(), nullptr);
    EXPECT_FALSE(halo.window().isVisible());
    // Moving, hiding and showing are each a chance for a leftover link to bring the ring back; its
    // frame must stay where the detach left it.
    panel.move(260, 180);
    panel.hide();
    panel.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(halo.window().isVisible());
    EXPECT_EQ(halo.window().frame(), Rect(194, 144, 312, 432));
}

TEST_F(HaloAttachTest, AttachingElsewhereLeavesTheFirstPanel) {
    halo.attach(&panel);
    halo.attach(&other);
    EXPECT_EQ(halo.parent(), &other);
    EXPECT_EQ(halo.window().frame(), grown(frameOf(other)));
    panel.move(10, 10);
    panel.hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(halo.window().isVisible());
    EXPECT_EQ(halo.window().frame(), grown(frameOf(other)));
}

TEST_F(HaloAttachTest, DetachingWithNoPanelDoesNothing) {
    halo.fit({10, 20, 30, 40});
    halo.detach();
    EXPECT_EQ(halo.parent(), nullptr);
    EXPECT_EQ(halo.window().frame(), Rect(4, 14, 42, 52));
}

// Like a child window: it moves with the panel, hides with it and comes back with it.
TEST_F(HaloAttachTest, TheRingFollowsThePanel) {
    halo.attach(&panel);
    panel.setGeometry(100, 90, 320, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(halo.window().frame(), Rect(94, 84, 332, 412));
    panel.hide();
    EXPECT_FALSE(halo.window().isVisible());
    panel.show();
    EXPECT_TRUE(halo.window().isVisible());
    EXPECT_EQ(halo.parent(), &panel);
}

// A panel that is not shown yet gets its ring once it is.
TEST_F(HaloAttachTest, AHiddenPanelGetsItsRingWhenShown) {
    panel.hide();
    halo.attach(&panel);
    EXPECT_FALSE(halo.window().isVisible());
    panel.show();
    EXPECT_TRUE(halo.window().isVisible());
}

TEST_F(HaloAttachTest, APanelThatGoesAwayTakesTheRingDown) {
    auto gone = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    gone->setGeometry(50, 50, 100, 100);
    gone->show();
    halo.attach(gone.get());
    // The panel is destroyed while still attached, so the halo must drop its parent by itself and
    // stay usable for the next attach.
    gone.reset();
    EXPECT_EQ(halo.parent(), nullptr);
    EXPECT_FALSE(halo.window().isVisible());
    halo.attach(&panel);
    EXPECT_EQ(halo.parent(), &panel);
}

TEST_F(HaloAttachTest, FittingPlacesTheRingAroundAnyFrame) {
    // The position goes to the nearest whole point: -20.4 - 6 = -26.4 gives -26, and 5.6 - 6 =
    // -0.4 gives 0, where rounding down would give -27 and -1.
    halo.fit({-20.4, 5.6, 100, 50});
    EXPECT_EQ(halo.window().frame(), Rect(-26, 0, 112, 62));
}

} // namespace
} // namespace rumo::ui
