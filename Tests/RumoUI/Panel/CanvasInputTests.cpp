// The canvas's input half offscreen, driven by synthetic mouse and key events on a shown canvas over a
// hand-made scene: the cursor set only when the zone changes and held through a resize, the hover state
// (chip text, bar highlight, row light, the ranking hold), the buttons and their fades, presses that click
// or drag, the card's open, switch and close rules and triggers, the right click and the edge press.
#include "RumoUI/Panel/PanelCanvasView.h"

#include "CanvasFixture.h"
#include "RumoCore/Model/Snapshot.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Ticker.h"
#include "RumoUI/Surface/Compositor.h"

#include "Support/RecordingCursor.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rumo::testing {
namespace {

using ui::ClickAction;
using ui::PanelCanvasView;
using ui::PanelEdges;
using ui::Point;
using ui::Rect;
using ui::Scene;

using test::RecordingCursor;

ui::ProcessRow row(const std::string& key, const std::string& name) {
    ui::ProcessCard card{name, std::nullopt, "12", 0.12, "1.2", "G", 0.3, {}};
    return {key, name, std::nullopt, "12", "%", 0.12, card};
}

// 300 x 200: four core bars (and a hover past them), a memory figure with a hover text, a sort toggle,
// and three process rows, each with its click and hover region.
Scene inputScene(std::vector<std::string> keys = {"safari", "term", "kernel"}) {
    Scene scene;
    scene.size = {300, 200};
    const Snapshot snapshot = Snapshot::sample(2, 2, 24);
    const CPUSample* cpu = snapshot.cpu.valuePtr();
    scene.bars = ui::BarsItem{{20, 40, 120, 30}, cpu->cores, false, 2, 6};
    for (int i = 0; i < 4; ++i) {
        scene.hovers.push_back({{20.0 + 30 * i, 40, 30, 30}, "", i});
    }
    scene.hovers.push_back({{140, 40, 30, 30}, "", 9});
    scene.hovers.push_back({{180, 40, 80, 20}, "Memory · 42%"});
    scene.hovers.push_back({{230, 0, 70, 36}, "GPU · 37%"}); // under the buttons
    scene.clicks.push_back({{250, 78, 20, 16}, ClickAction::sort(ProcessSort::memory)});
    ui::ProcessRowsItem rows{{20, 100, 260, 60}, {}, 3, 20, 260, 0, 20, ui::Paint::performance};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        rows.rows.push_back(row(keys[i], "Name " + keys[i]));
        const Rect frame = rows.frame(int(i)).offsetBy(20, 100);
        scene.clicks.push_back({frame, ClickAction::process(keys[i])});
        scene.hovers.push_back({frame, "Name " + keys[i] + " · 12%", std::nullopt, keys[i]});
    }
    scene.processes = rows;
    return scene;
}

// The middle of row i of inputScene, in the view (the scene fills it).
Point rowPoint(int i) {
    return {150, 110.0 + 20 * i};
}

class CanvasInputTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        ui::Compositor::install(std::make_unique<ui::FixedCompositor>(false));
        canvas = std::make_unique<PanelCanvasView>(nullptr, ticker);
        canvas->setFixedBackingScale(1);
        canvas->setGeometry(100, 100, 300, 200);
        canvas->setCursorSink(std::make_unique<RecordingCursor>(shapes));
        canvas->show();
        canvas->show(inputScene(), style, false, false);
    }
    void TearDown() override {
        canvas.reset();
        ui::Compositor::install(nullptr);
        CanvasTest::TearDown();
    }

    QPointF global(Point p) const { return canvas->mapToGlobal(QPointF(p.x, p.y)); }
    // The screen point is the view's point where the canvas stands now, unless given.
    void send(QEvent::Type type, Point at, Qt::MouseButton button, Qt::MouseButtons buttons,
              std::optional<QPointF> screen = std::nullopt) {
        QMouseEvent event(type, QPointF(at.x, at.y), screen.value_or(global(at)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(canvas.get(), &event);
    }
    void move(Point at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void press(Point at, Qt::MouseButton button = Qt::LeftButton) {
        send(QEvent::MouseButtonPress, at, button, button);
    }
    void dragTo(Point at, std::optional<QPointF> screen = std::nullopt) {
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, screen);
    }
    void release(Point at, std::optional<QPointF> screen = std::nullopt) {
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, screen);
    }
    void click(Point at) {
        press(at);
        release(at);
    }
    void key(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas->windowHandle(), &event);
    }
    // The buttons' fade run to its end.
    void settle() {
        clock.advance(1);
        ticker.tick();
    }

    ui::ManualMediaClock clock{5};
    ui::ScopedMediaClock scopedClock{clock};
    ui::Ticker ticker;
    ui::PanelStyle style{1, PaletteID::sea, false, 1};
    std::vector<Qt::CursorShape> shapes;
    std::unique_ptr<PanelCanvasView> canvas;
};

TEST_F(CanvasInputTest, TheCursorChangesOnlyWithTheZoneAndAHeldResizeKeepsItsOwn) {
    move({150, 100});
    EXPECT_TRUE(shapes.empty()); // the arrow shows already
    move({4, 100});
    move({6, 110});
    move({15, 15});
    move({16, 16});
    move({150, 100});
    EXPECT_EQ(shapes, (std::vector{Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::ArrowCursor}));
    EXPECT_EQ(canvas->cursorEdges(), PanelEdges{});

    shapes.clear();
    canvas->keepResizeCursor(); // nothing held: nothing changes
    EXPECT_TRUE(shapes.empty());
    canvas->holdResizeCursor(PanelEdges::right);
    move({150, 100});
    move({4, 4});
    canvas->keepResizeCursor();
    EXPECT_EQ(shapes, (std::vector{Qt::SizeHorCursor, Qt::SizeHorCursor}));
    EXPECT_EQ(canvas->draggedEdges(), PanelEdges::right);
    canvas->releaseResizeCursor();
    move({150, 100});
    EXPECT_EQ(shapes.back(), Qt::ArrowCursor);

    // With resizing off there are no zones.
    canvas->setResizeEdges(false);
    move({4, 100});
    EXPECT_EQ(canvas->cursorEdges(), PanelEdges{});
    EXPECT_EQ(canvas->edges({4, 100}), PanelEdges{});
}

TEST_F(CanvasInputTest, TheHoverShowsTheRegionsTextLightsItsBarOrRowAndHoldsTheRanking) {
    const Snapshot snapshot = Snapshot::sample(2, 2, 24);
    const CPUSample* cpu = snapshot.cpu.valuePtr();
    move({85, 55}); // core bar 2: its text is the core's own
    EXPECT_EQ(canvas->views().bars().highlighted(), 2);
    EXPECT_EQ(canvas->hoverText(), ui::Strings::core(cpu->cores[2]));
    EXPECT_TRUE(canvas->chip().isVisible());
    EXPECT_FALSE(canvas->pointerOnProcesses());

    move({150, 55}); // a core past the scene's: no chip
    EXPECT_EQ(canvas->views().bars().highlighted(), 9);
    EXPECT_FALSE(canvas->hoverText());
    EXPECT_FALSE(canvas->chip().isVisible());

    move(rowPoint(1));
    EXPECT_EQ(canvas->views().bars().highlighted(), std::nullopt);
    EXPECT_EQ(canvas->views().rows().lit(), "term");
    EXPECT_EQ(canvas->hoverText(), "Name term · 12%");
    EXPECT_TRUE(canvas->pointerOnProcesses());

    // An edge zone over a row is the zone's: no hover there.
    move({2, 110});
    EXPECT_FALSE(canvas->hoverText());
    EXPECT_EQ(canvas->views().rows().lit(), std::nullopt);
    EXPECT_FALSE(canvas->pointerOnProcesses());

    move(rowPoint(0));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(canvas.get(), &leave);
    EXPECT_FALSE(canvas->pointer());
    EXPECT_FALSE(canvas->hoverText());
    EXPECT_EQ(canvas->views().rows().lit(), std::nullopt);
    EXPECT_FALSE(canvas->pointerOnProcesses());
}

TEST_F(CanvasInputTest, TheButtonsFadeInNearTheTopTakeThePointerAndCallTheShell) {
    int pins = 0, hides = 0;
    canvas->onTogglePin = [&] { ++pins; };
    canvas->onHide = [&] { ++hides; };
    ui::ControlsView& controls = canvas->controls();
    EXPECT_EQ(controls.alpha(), 0);
    const Rect frame = canvas->controlsFrame();
    EXPECT_EQ(frame, Rect(239, 7, 54, 24));
    const Point onButtons{frame.maxX() - 5, frame.minY() + 4}; // also in the top-right corner square

    // Faded out, the corner is a resize zone under the buttons, and beside it their region shows its chip.
    move(onButtons);
    EXPECT_EQ(canvas->cursorEdges(), PanelEdges::top | PanelEdges::right);
    EXPECT_TRUE(controls.shown());
    const Point besideCorner{frame.minX() + 5, frame.midY()};
    move(besideCorner);
    EXPECT_EQ(canvas->hoverText(), "GPU · 37%");
    // Once they show, they take the pointer without another move: no chip, no zone.
    settle();
    EXPECT_EQ(controls.alpha(), 1);
    EXPECT_FALSE(canvas->hoverText());
    move(onButtons);
    EXPECT_EQ(canvas->cursorEdges(), PanelEdges{});
    EXPECT_EQ(canvas->edges(onButtons), PanelEdges{});

    controls.pinButton().click();
    controls.hideButton().click();
    EXPECT_EQ(pins, 1);
    EXPECT_EQ(hides, 1);

    move({150, 100});
    EXPECT_FALSE(controls.shown());
    clock.advance(0.07);
    ticker.tick();
    EXPECT_NEAR(controls.alpha(), 0.5, 1e-9);
    settle();
    EXPECT_EQ(controls.alpha(), 0);
    EXPECT_TRUE(controls.testAttribute(Qt::WA_TransparentForMouseEvents));

    // A panel under 150 x 96 points never shows them.
    canvas->resize(149, 200);
    move({20, 10});
    EXPECT_FALSE(controls.shown());
}

TEST_F(CanvasInputTest, ThePinsSymbolAndTooltipFollowThePinnedState) {
    ui::ControlsView& controls = canvas->controls();
    EXPECT_EQ(controls.pinButton().symbol(), "pin");
    EXPECT_EQ(controls.pinButton().toolTip(), "Keep on top");
    EXPECT_EQ(controls.hideButton().toolTip(), "Hide (the menu bar number brings it back)");
    canvas->show(inputScene(), style, true, false);
    EXPECT_TRUE(canvas->pinned());
    EXPECT_EQ(controls.pinButton().symbol(), "pin.fill");
    EXPECT_EQ(controls.pinButton().toolTip(), "Stop keeping on top");
    // An unchanged state with a tooltip in place changes nothing.
    controls.pinButton().setToolTip("kept");
    controls.setPinned(true);
    EXPECT_EQ(controls.pinButton().toolTip(), "kept");
    controls.pinButton().setToolTip("");
    controls.setPinned(true);
    EXPECT_EQ(controls.pinButton().toolTip(), "Stop keeping on top");
}

TEST_F(CanvasInputTest, AClickOnARowOpensItsCardAnotherRowMovesItTheSameRowClosesIt) {
    click(rowPoint(0));
    EXPECT_EQ(canvas->cardKey(), "safari");
    EXPECT_TRUE(canvas->card().isVisible());
    EXPECT_EQ(canvas->views().rows().held(), "safari");
    EXPECT_TRUE(canvas->cardTriggers().installed());
    EXPECT_EQ(canvas->views().rows().pressed(), std::nullopt);
    const QRect first = canvas->card().geometry();
    // Under its row, its left edge under the row's name.
    const QPointF rowTopLeft = canvas->mapToGlobal(QPointF(20, 100));
    EXPECT_EQ(first.top(), int(rowTopLeft.y()) + 20 + 6);
    EXPECT_EQ(first.left(), int(rowTopLeft.x()) + 28);

    // While it is open, other rows light nothing and show no chip.
    move(rowPoint(2));
    EXPECT_EQ(canvas->views().rows().lit(), std::nullopt);
    EXPECT_FALSE(canvas->hoverText());
    EXPECT_TRUE(canvas->pointerOnProcesses());

    click(rowPoint(1));
    EXPECT_EQ(canvas->cardKey(), "term");
    EXPECT_EQ(canvas->views().rows().held(), "term");
    EXPECT_EQ(canvas->card().geometry().top(), first.top() + 20);
    EXPECT_TRUE(canvas->cardTriggers().installed());

    click(rowPoint(1));
    EXPECT_EQ(canvas->cardKey(), std::nullopt);
    EXPECT_FALSE(canvas->card().isVisible());
    EXPECT_EQ(canvas->views().rows().held(), std::nullopt);
    EXPECT_FALSE(canvas->cardTriggers().installed());
}

TEST_F(CanvasInputTest, AWiggleStillClicksAMoveOverThreePointsDragsThePanel) {
    const QPoint start = canvas->pos();
    press(rowPoint(0));
    EXPECT_EQ(canvas->views().rows().pressed(), "safari");
    dragTo({rowPoint(0).x + 2, rowPoint(0).y - 2});
    release({rowPoint(0).x + 2, rowPoint(0).y - 2});
    EXPECT_EQ(canvas->cardKey(), "safari");
    EXPECT_EQ(canvas->pos(), start);

    // A drag closes the card, opens nothing and takes the window along (no window manager here). The
    // pointer's screen points are where it is, whatever the window does.
    const QPointF down = global(rowPoint(1));
    press(rowPoint(1));
    dragTo({rowPoint(1).x + 4, rowPoint(1).y}, down + QPointF(4, 0));
    EXPECT_EQ(canvas->cardKey(), std::nullopt);
    EXPECT_EQ(canvas->views().rows().pressed(), std::nullopt);
    EXPECT_EQ(canvas->pos(), start + QPoint(4, 0));
    dragTo(rowPoint(1), down + QPointF(24, 10));
    release(rowPoint(1), down + QPointF(24, 10));
    EXPECT_EQ(canvas->cardKey(), std::nullopt);
    EXPECT_EQ(canvas->pos(), start + QPoint(24, 10));
}

TEST_F(CanvasInputTest, ASortClicksOnlyWhenReleasedInsideAndClosesTheCard) {
    std::vector<ProcessSort> sorts;
    canvas->onSort = [&](ProcessSort sort) { sorts.push_back(sort); };
    press({260, 85});
    release({260, 96}); // below the toggle: cancelled
    EXPECT_TRUE(sorts.empty());
    click(rowPoint(0));
    click({260, 85});
    EXPECT_EQ(sorts, std::vector{ProcessSort::memory});
    EXPECT_EQ(canvas->cardKey(), std::nullopt);
}

TEST_F(CanvasInputTest, EscapeAndARightPressCloseTheCardOtherKeysDoNot) {
    click(rowPoint(0));
    key(Qt::Key_A);
    EXPECT_EQ(canvas->cardKey(), "safari");
    key(Qt::Key_Escape);
    EXPECT_EQ(canvas->cardKey(), std::nullopt);
    EXPECT_FALSE(canvas->cardTriggers().installed());

    // A press on the bare panel closes it too, and drags.
    click(rowPoint(0));
    press({150, 180});
    EXPECT_EQ(canvas->cardKey(), std::nullopt);
    release({150, 180});
}

TEST_F(CanvasInputTest, ARightPressReportsTheScreenPointAndTheProcessUnderIt) {
    std::vector<std::pair<Point, std::optional<std::string>>> menus;
    canvas->onContextMenu = [&](Point at, std::optional<std::string> key) { menus.emplace_back(at, key); };
    move(rowPoint(1));
    click(rowPoint(0));
    press(rowPoint(1), Qt::RightButton);
    ASSERT_EQ(menus.size(), 1u);
    const QPointF expected = global(rowPoint(1));
    EXPECT_EQ(menus[0].first, (Point{expected.x(), expected.y()}));
    EXPECT_EQ(menus[0].second, "term");
    EXPECT_EQ(canvas->cardKey(), std::nullopt);
    EXPECT_FALSE(canvas->pointer());
    EXPECT_FALSE(canvas->hoverText());
    EXPECT_EQ(canvas->press().pressing().has_value(), false);

    press({150, 180}, Qt::RightButton); // no row
    press({2, 110}, Qt::RightButton);   // a row, but in the left edge zone
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[1].second, std::nullopt);
    EXPECT_EQ(menus[2].second, std::nullopt);
}

TEST_F(CanvasInputTest, APressInAnEdgeZoneClosesTheCardAndHandsTheEdgesToTheShell) {
    std::vector<PanelEdges> drags;
    canvas->onEdgeDrag = [&](PanelEdges edges) {
        drags.push_back(edges);
        canvas->holdResizeCursor(edges);
    };
    click(rowPoint(0));
    press({295, 195});
    EXPECT_EQ(drags, std::vector{PanelEdges::bottom | PanelEdges::right});
    EXPECT_EQ(canvas->cardKey(), std::nullopt);
    EXPECT_FALSE(canvas->press().pressing());
    canvas->releaseResizeCursor();
}

TEST_F(CanvasInputTest, TheCardClosesWhenItsRowLeavesTheSceneOrTheShellDismissesTheHover) {
    click(rowPoint(2));
    canvas->show(inputScene({"safari", "kernel"}), style, false, false);
    EXPECT_EQ(canvas->cardKey(), "kernel"); // moved up a row, still there
    canvas->show(inputScene({"safari"}), style, false, false);
    EXPECT_EQ(canvas->cardKey(), std::nullopt);
    EXPECT_FALSE(canvas->cardTriggers().installed());

    move(rowPoint(0));
    click(rowPoint(0));
    ASSERT_EQ(canvas->cardKey(), "safari");
    canvas->dismissHover();
    EXPECT_EQ(canvas->cardKey(), std::nullopt);
    EXPECT_FALSE(canvas->pointer());
    EXPECT_FALSE(canvas->controls().shown());
    EXPECT_FALSE(canvas->hoverText());
}

} // namespace
} // namespace rumo::testing
