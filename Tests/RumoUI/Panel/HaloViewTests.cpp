// The halo view's cursor and press handling, driven by synthetic events on the offscreen platform.
#include "RumoUI/Panel/HaloView.h"
#include "RumoUI/Panel/ResizeHalo.h"

#include "Support/RecordingCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rumo::ui {
namespace {

using test::RecordingCursor;

// A halo view around a 300 x 420 panel; points are the view's own.
class HaloViewTest : public testing::Test {
protected:
    void SetUp() override {
        view.resize(312, 432);
        view.setCursorSink(std::make_unique<RecordingCursor>(shown));
        view.onEdgeDrag = [this](PanelEdges edges) { drags.push_back(edges); };
    }

    void enter(QPointF at) {
        QEnterEvent event(at, at, view.mapToGlobal(at));
        QCoreApplication::sendEvent(&view, &event);
    }
    void move(QPointF at, Qt::MouseButtons buttons = Qt::NoButton) {
        QMouseEvent event(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&view, &event);
    }
    void press(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent event(QEvent::MouseButtonPress, at, view.mapToGlobal(at), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }

    HaloView view;
    std::vector<Qt::CursorShape> shown;
    std::vector<PanelEdges> drags;
};

TEST_F(HaloViewTest, ShowsACursorOnlyWhenTheEdgesChange) {
    enter({3, 200});
    move({2, 210});
    move({4, 100});
    move({3, 10});    // the top-left corner
    move({150, 3});   // the top edge
    move({150, 200}); // over the panel
    move({160, 200});
    EXPECT_EQ(shown,
              (std::vector{Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::ArrowCursor}));
    EXPECT_TRUE(view.cursorEdges().empty());
}

TEST_F(HaloViewTest, LeavingRestoresTheArrowOnlyAfterAResizeCursor) {
    leave();
    EXPECT_TRUE(shown.empty());
    enter({309, 429});
    leave();
    leave();
    EXPECT_EQ(shown, (std::vector{Qt::SizeFDiagCursor, Qt::ArrowCursor}));
    EXPECT_TRUE(view.cursorEdges().empty());
}

// A move with a button down belongs to whatever the press started.
TEST_F(HaloViewTest, MovesWithAButtonDownLeaveTheCursorAlone) {
    move({3, 200}, Qt::LeftButton);
    EXPECT_TRUE(shown.empty());
}

TEST_F(HaloViewTest, ALeftPressInTheRingReportsItsEdgesAndNothingElseDoes) {
    press({3, 16});
    press({3, 46});
    press({150, 430});
    press({150, 200});
    press({3, 200}, Qt::RightButton);
    EXPECT_EQ(drags, (std::vector{PanelEdges::top | PanelEdges::left, PanelEdges::left, PanelEdges::bottom}));
}

// After the drag the pointer is somewhere else: the cursor is worked out again even where the edges
// are the ones shown before the press.
TEST_F(HaloViewTest, AfterADragTheCursorIsTakenAgainWhereThePointerIsNow) {
    enter({3, 200});
    const QPoint after = view.mapToGlobal(QPoint(3, 300));
    view.onEdgeDrag = [&](PanelEdges) { QCursor::setPos(after); };
    press({3, 200});
    ASSERT_EQ(QCursor::pos(), after);
    EXPECT_EQ(shown, (std::vector{Qt::SizeHorCursor, Qt::SizeHorCursor}));
    EXPECT_EQ(view.cursorEdges(), PanelEdges::left);
}

// The shell may tear the halo down from inside its drag; nothing may touch the view after that.
TEST(HaloViewLifetimeTests, TheHaloMayGoAwayDuringItsOwnDrag) {
    auto halo = std::make_unique<ResizeHalo>();
    halo->window().setFrame({0, 0, 312, 432});
    int drags = 0;
    halo->onEdgeDrag = [&](PanelEdges) {
        ++drags;
        halo.reset();
    };
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(3, 200), QPointF(3, 200), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&halo->view(), &event);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(halo, nullptr);
}

TEST(HaloViewLifetimeTests, TheHaloForwardsTheViewsDragsToItsCurrentCallback) {
    ResizeHalo halo;
    halo.window().setFrame({0, 0, 312, 432});
    std::vector<PanelEdges> seen;
    halo.onEdgeDrag = [&](PanelEdges edges) {
        seen.push_back(edges);
        halo.onEdgeDrag = [&](PanelEdges later) { seen.push_back(later | PanelEdges{16}); };
    };
    for (int i = 0; i < 2; ++i) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(309, 200), QPointF(309, 200), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&halo.view(), &event);
    }
    EXPECT_EQ(seen, (std::vector{PanelEdges::right, PanelEdges::right | PanelEdges{16}}));
}

} // namespace
} // namespace rumo::ui
