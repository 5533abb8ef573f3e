// A window's exposes gathered into one repaint, on an Xvfb of its own: a burst in one turn is one paint of
// their union, a flood from another client's churn at most one paint per gap, and a window Qt does not see
// as shown yet keeps getting its exposes.
#include "RumoApp/PanelWindow/ExposeCoalescer.h"
#include "Support/ForeignWindow.h"
#include "Support/RealWindows.h"

#include <QPaintEvent>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace {

using rumo::app::ExposeCoalescer;
using rumo::test::eventually;

// Only the last paint's region is kept, so a test of a union in one paint must check the count as
// well.
class PaintCounter : public QWidget {
public:
    PaintCounter()
        : QWidget(nullptr, Qt::FramelessWindowHint) {}
    int paints = 0;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        painted = event->region();
    }
};

class ExposeCoalescerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(900, 600, 200, 100);
        window.show();
        ASSERT_TRUE(rumo::test::exposed(window));
        rumo::test::runFor(200);
        window.paints = 0;
    }

    // Builds the X event by hand and gives it straight to the filter, with no event loop in
    // between. True means the filter kept the event from Qt. The fields are unsigned 16-bit, so a
    // negative coordinate would wrap.
    bool expose(QRect area) {
        xcb_expose_event_t event = {};
        event.response_type = XCB_EXPOSE;
        event.window = static_cast<xcb_window_t>(window.winId());
        event.x = static_cast<std::uint16_t>(area.x());
        event.y = static_cast<std::uint16_t>(area.y());
        event.width = static_cast<std::uint16_t>(area.width());
        event.height = static_cast<std::uint16_t>(area.height());
        return coalescer.nativeEventFilter("xcb_generic_event_t", &event, nullptr);
    }

    PaintCounter window;
    ExposeCoalescer coalescer{&window};
};

TEST_F(ExposeCoalescerTest, ABurstInOneTurnIsOnePaintOfTheUnion) {
    const QRect left(0, 0, 20, 30), right(150, 60, 40, 30);
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(expose(i % 2 == 0 ? left : right)) << "an expose of a shown window went on to Qt";
    }
    // The burst never returned to the event loop, so a paint counted here would have been made
    // inside the filter.
    EXPECT_EQ(window.paints, 0);
    ASSERT_TRUE(eventually([&] { return window.paints > 0; }));
    rumo::test::runFor(3 * ExposeCoalescer::gap.count());
    EXPECT_EQ(window.paints, 1);
    // The two areas do not touch. Their bounding rectangle, 190 by 90, would fail here: the region
    // must leave out the space between them.
    EXPECT_EQ(window.painted, QRegion(left) + QRegion(right));
}

TEST_F(ExposeCoalescerTest, AnotherClientsChurnPaintsAtMostOncePerGap) {
    // Reaches 20 pixels past the window on each side, so it covers all of it: 880 to 1120 around
    // 900 to 1100.
    rumo::test::ForeignWindow foreign(880, 580, 240, 140);
    const qint64 churned = foreign.churnWithLoopRunning(20);
    ASSERT_TRUE(eventually([&] { return window.paints > 0; }));
    rumo::test::runFor(3 * ExposeCoalescer::gap.count());
    // The division rounds down; the 2 leaves room for a paint at each end of the churn.
    EXPECT_LE(window.paints, churned / ExposeCoalescer::gap.count() + 2);
    EXPECT_EQ(window.painted, QRegion(window.rect()));
}

TEST_F(ExposeCoalescerTest, AHiddenWindowsExposesGoOnToQt) {
    window.hide();
    ASSERT_TRUE(eventually([&] { return !window.windowHandle()->isExposed(); }));
    EXPECT_FALSE(expose({0, 0, 10, 10}));
}

TEST_F(ExposeCoalescerTest, AFloodPausesTheExposesAndTheResumeRepaintsTheWholeWindow) {
    using rumo::app::NoticeFlood;
    const auto following = [&] {
        return (rumo::test::eventMask(window.winId()) & XCB_EVENT_MASK_EXPOSURE) != 0;
    };
    ASSERT_TRUE(following());
    // Counting from 0 up to and including the limit sends one expose more than the limit, which
    // makes the burst a flood.
    for (int i = 0; i <= NoticeFlood::limit; ++i) {
        expose(QRect(0, 0, 10, 10));
    }
    EXPECT_FALSE(following());
    ASSERT_TRUE(eventually([&] { return following(); }, 3 * static_cast<int>(NoticeFlood::pause.count())));
    ASSERT_TRUE(eventually([&] { return window.painted == QRegion(window.rect()); }));
}

} // namespace
