// The panel's window observer on an Xvfb of its own, against another client's window that maps and unmaps
// itself over the panel: a burst of notices is told once, a flood at most once per gap, and what it tells
// is the last state.
#include "RumoApp/Sampling/WindowObserver.h"
#include "Support/ForeignWindow.h"
#include "Support/RealWindows.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace {

using rumo::test::eventually;

class WindowObserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel.setGeometry(900, 600, 200, 100); // where ForeignWindow lands
        panel.show();
        ASSERT_TRUE(rumo::test::exposed(panel));
        observer = std::make_unique<rumo::app::PanelWindowObserver>(&panel);
        observer->onChange = [this] { ++told; };
        ASSERT_TRUE(eventually([&] { return observer->seen(); }));
        rumo::test::runFor(2 * rumo::app::PanelWindowObserver::settleGap.count());
        told = 0;
    }

    void notice(std::uint8_t state) {
        xcb_visibility_notify_event_t event = {};
        event.response_type = XCB_VISIBILITY_NOTIFY;
        event.window = static_cast<xcb_window_t>(panel.winId());
        event.state = state;
        static_cast<QAbstractNativeEventFilter&>(*observer).nativeEventFilter("xcb_generic_event_t", &event,
                                                                              nullptr);
    }

    QWidget panel{nullptr, Qt::FramelessWindowHint};
    std::unique_ptr<rumo::app::PanelWindowObserver> observer;
    int told = 0;
};

TEST_F(WindowObserverTest, ABurstOfNoticesInOneTurnIsToldOnceWithTheLastState) {
    for (int i = 0; i < 1000; ++i) {
        notice(i % 2 == 0 ? XCB_VISIBILITY_FULLY_OBSCURED : XCB_VISIBILITY_UNOBSCURED);
    }
    notice(XCB_VISIBILITY_FULLY_OBSCURED);
    EXPECT_EQ(told, 0) << "told while the burst was still being handled";
    EXPECT_TRUE(eventually([&] { return told > 0; }));
    rumo::test::runFor(3 * rumo::app::PanelWindowObserver::settleGap.count());
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(observer->seen());
}

TEST_F(WindowObserverTest, AnotherClientsChurnIsToldAtMostOncePerGapAndEndsOnWhatItLeft) {
    rumo::test::ForeignWindow foreign(880, 580, 240, 140);
    ASSERT_TRUE(eventually([&] { return !observer->seen(); }));
    told = 0;
    const qint64 churned = foreign.churnWithLoopRunning(20);
    ASSERT_TRUE(eventually([&] { return observer->seen(); }));
    rumo::test::runFor(3 * rumo::app::PanelWindowObserver::settleGap.count());
    // 8,000 notices and more; one telling per gap, and one at each end.
    const auto gaps = churned / rumo::app::PanelWindowObserver::settleGap.count();
    EXPECT_LE(told, gaps + 2) << "over " << churned << " ms";
    EXPECT_TRUE(observer->seen());
}

TEST_F(WindowObserverTest, AFloodPausesTheNoticesAndThePanelCountsAsUncoveredAtTheResume) {
    using rumo::app::NoticeFlood;
    const auto following = [&] {
        return (rumo::test::eventMask(panel.winId()) & XCB_EVENT_MASK_VISIBILITY_CHANGE) != 0;
    };
    ASSERT_TRUE(following());
    for (int i = 0; i < NoticeFlood::limit; ++i) {
        notice(XCB_VISIBILITY_FULLY_OBSCURED);
    }
    EXPECT_TRUE(following()) << "a burst within the limit is no flood";
    notice(XCB_VISIBILITY_FULLY_OBSCURED);
    EXPECT_FALSE(following());
    notice(XCB_VISIBILITY_UNOBSCURED); // queued before the pause: dropped
    ASSERT_TRUE(eventually([&] { return told > 0; }));
    EXPECT_FALSE(observer->seen());
    // What the pause hid is taken as unknown, and so the panel as seen: a stale panel is worse than a sample.
    ASSERT_TRUE(eventually([&] { return following(); }, 3 * static_cast<int>(NoticeFlood::pause.count())));
    EXPECT_TRUE(eventually([&] { return observer->seen(); }));
}

} // namespace
