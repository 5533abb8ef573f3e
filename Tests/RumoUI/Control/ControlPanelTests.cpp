// The pop-up's window and state on the offscreen platform: heights, fitting, the fades and their token,
// refreshing, the callbacks' order, and the close monitors fed with synthetic events.
#include "ControlFixture.h"

#include "RumoUI/Control/ControlPanel.h"
#include "RumoUI/Layers/Ticker.h"

#include <QKeyEvent>
#include <QWindow>

namespace rumo::ui::test {
namespace {

using Area = ControlPanel::ScreenArea;

// The two additions are independent: a process adds 112 (334 - 222) and expanding adds 248 (470 -
// 222), so both together give 222 + 112 + 248 = 582.
TEST(ControlPanelFitting, HeightsWithAndWithoutAProcessAndExpanded) {
    EXPECT_EQ(ControlPanel::height(false, false), 222);
    EXPECT_EQ(ControlPanel::height(true, false), 334);
    EXPECT_EQ(ControlPanel::height(false, true), 470);
    EXPECT_EQ(ControlPanel::height(true, true), 582);
}

// A screen of 1440 x 900 whose top 25 points are a bar and whose bottom 60 a dock: visible y 25 to 840.
const Area laptop{{0, 0, 1440, 900}, {0, 25, 1440, 815}};
// A second screen to its right, lower.
const Area side{{1440, 200, 1280, 1024}, {1440, 200, 1280, 1024}};

TEST(ControlPanelFitting, ThePopUpStaysSixPointsInsideTheVisibleFrameAtEachEdge) {
    const std::vector<Area> screens{laptop, side};
    struct Case {
        Point at;
        Point expected;
    };
    // The frame is 290 wide, so the middle of its top edge lies 145 right of the given x. For 1200
    // that is 1345, still on the first screen although the right edge reaches 1490; for 1500 it is
    // 1645, on the second.
    const Case cases[] = {
        {{400, 300}, {400, 300}},    // fits: untouched
        {{-50, 300}, {6, 300}},      // left
        {{1200, 300}, {1144, 300}},  // right: 1440 - 290 - 6
        {{400, 10}, {400, 31}},      // under the bar: 25 + 6
        {{400, 700}, {400, 612}},    // above the dock: 840 - 222 - 6
        {{1200, 800}, {1144, 612}},  // bottom-right corner
        {{1500, 1100}, {1500, 996}}, // on the second screen: 1224 - 222 - 6
    };
    for (const Case& c : cases) {
        const Rect fitted = ControlPanel::fitted({c.at.x, c.at.y, 290, 222}, screens, laptop);
        EXPECT_EQ(Point(fitted.x, fitted.y), c.expected) << c.at.x << ", " << c.at.y;
        // Fitting moves the frame and never shrinks it in these cases.
        EXPECT_EQ(fitted.width, 290);
        EXPECT_EQ(fitted.height, 222);
    }
}

// The deciding point is x + 145 on the top edge. For the first frame it is (1445, 400), on the
// second screen, so the left limit there applies: 1440 + 6 = 1446. For the second it is (1445,
// 100), right of the first screen's edge at 1440 and above the second's top at 200; the expected
// 1144 is the main screen's fit, 1440 - 290 - 6.
TEST(ControlPanelFitting, TheScreenIsTheOneUnderTheTopEdgesMiddle) {
    const std::vector<Area> screens{laptop, side};
    // Its middle (1440 + 5) is on the second screen: it is fitted onto that one, not pulled back.
    EXPECT_EQ(ControlPanel::fitted({1300, 400, 290, 222}, screens, laptop), Rect(1446, 400, 290, 222));
    // Its middle is over the first screen, where the second reaches no higher than 200: the first.
    EXPECT_EQ(ControlPanel::fitted({1300, 100, 290, 222}, screens, laptop), Rect(1144, 100, 290, 222));
    // Over no screen: the main screen decides; with none at all the frame stays as it is.
    EXPECT_EQ(ControlPanel::fitted({3000, -400, 290, 222}, screens, laptop), Rect(1144, 31, 290, 222));
    EXPECT_EQ(ControlPanel::fitted({3000, -400, 290, 222}, {}, std::nullopt), Rect(3000, -400, 290, 222));
}

// A frame of 290 x 334 cannot keep both margins on 250 x 200, so one edge wins on each axis. The
// right edge ends at 250 - 6 = 244, which puts the left at -46; the top stays at 6, which puts the
// bottom at 340.
TEST(ControlPanelFitting, OnAScreenTooSmallTheTopAndTheRightEdgeStayInView) {
    const Area tiny{{0, 0, 250, 200}, {0, 0, 250, 200}};
    const Rect fitted = ControlPanel::fitted({20, 20, 290, 334}, {tiny}, tiny);
    EXPECT_EQ(fitted.y, 6);
    EXPECT_EQ(fitted.maxX(), 244);
}

// Drives a panel by hand: its fades move only when a test advances the clock and then ticks the
// ticker, so no test waits for real time.
class ControlPanelTest : public ControlTest {
protected:
    // Passes the fixture's state, so a test changes that member before the call to show something
    // else. The tick comes with the clock unmoved, which leaves a newly opened window at opacity
    // 0.
    void showAt(Point at, std::optional<ControlProcessContext> process = std::nullopt) {
        panel->show(state, at, process);
        ticker.tick();
    }
    void finishFades() {
        // Longer than either fade (about 0.14 in and 0.1 out), so a single tick finishes whichever
        // is running.
        clock.advance(0.2);
        ticker.tick();
    }
    QRect frame() { return panel->window().geometry(); }

    void SetUp() override {
        // The base goes first, so that the panel is built under the fixed appearance, motion and
        // language.
        ControlTest::SetUp();
        panel = std::make_unique<ControlPanel>(state, ticker);
    }
    void TearDown() override {
        // The panel goes while the test's settings are still in force; only then does the base put
        // the language back.
        panel.reset();
        ControlTest::TearDown();
    }

    // Declared before the panel that is built with it, so it also outlives the panel.
    Ticker ticker;
    ControlPanelState state;
    std::unique_ptr<ControlPanel> panel;
};

// The heights are those of the table above. Each later show happens without a dismiss in between,
// so it also checks that a panel already open moves, collapses and takes the new process or drops
// the old one.
TEST_F(ControlPanelTest, OpensCollapsedAtThePointWithTheHeightOfItsContent) {
    showAt({100, 80});
    EXPECT_TRUE(panel->isShown());
    EXPECT_EQ(frame(), QRect(100, 80, 290, 222));
    // The face fills the window from its origin, so face coordinates and window coordinates are
    // the same.
    EXPECT_EQ(panel->face().geometry(), QRect(0, 0, 290, 222));
    EXPECT_TRUE(panel->watching());

    panel->face().activate(Kind::more);
    EXPECT_EQ(frame(), QRect(100, 80, 290, 470)); // the top edge kept

    showAt({120, 90}, ControlProcessContext{"zsh", 5});
    // The panel was expanded just before; had the expansion survived the new show, the height
    // would be 582 and not 334.
    EXPECT_FALSE(panel->face().expanded());
    EXPECT_EQ(frame(), QRect(120, 90, 290, 334));
    panel->face().activate(Kind::more);
    EXPECT_EQ(frame(), QRect(120, 90, 290, 582));
    showAt({120, 90});
    EXPECT_EQ(frame().height(), 222);
}

// The halfway values give the lengths: 0.5 after 0.07 means 0.14 for the fade in, and 0.5 after
// 0.05 means 0.1 for the fade out.
TEST_F(ControlPanelTest, FadesInAndOutOnMediaTime) {
    showAt({100, 80});
    EXPECT_EQ(panel->window().windowOpacity(), 0);
    clock.advance(0.07);
    ticker.tick();
    EXPECT_NEAR(panel->window().windowOpacity(), 0.5, 0.01);
    // The extra thousandth takes the sum to 0.141, past the end of the fade, so the result does
    // not hang on rounding.
    clock.advance(0.071);
    ticker.tick();
    EXPECT_NEAR(panel->window().windowOpacity(), 1, 0.01); // Qt keeps it in 8 bits

    panel->dismiss();
    // Watching ends at once on dismiss, while isShown stays true until the fade out is over. Other
    // tests therefore use watching to see that a close has begun without moving the clock.
    EXPECT_FALSE(panel->watching());
    EXPECT_TRUE(panel->isShown()); // fading out
    clock.advance(0.05);
    ticker.tick();
    EXPECT_NEAR(panel->window().windowOpacity(), 0.5, 0.01);
    EXPECT_TRUE(panel->isShown());
    clock.advance(0.051);
    ticker.tick();
    EXPECT_FALSE(panel->isShown());
    panel->dismiss(); // not visible: nothing
    EXPECT_FALSE(panel->isShown());
}

// A fade out that a new show has overtaken must not hide the window when its time is up. The old
// one had half its 0.1 left, and finishFades goes 0.2 on, well past that point.
TEST_F(ControlPanelTest, AShowDuringTheFadeOutKeepsThePopUpOpen) {
    showAt({100, 80});
    finishFades();
    panel->dismiss();
    clock.advance(0.05);
    ticker.tick();
    showAt({300, 200});
    finishFades();
    EXPECT_TRUE(panel->isShown());
    EXPECT_NEAR(panel->window().windowOpacity(), 1, 0.01);
    EXPECT_EQ(frame().topLeft(), QPoint(300, 200));
    // And a quick dismiss, show, dismiss ends closed.
    panel->dismiss();
    showAt({300, 200});
    // Nothing moves the clock between these three calls, so they all fall on the same instant; the
    // last one has to win.
    panel->dismiss();
    finishFades();
    EXPECT_FALSE(panel->isShown());
}

// The address of the first disc's layer tells whether the face was rebuilt: the same address means
// that its layers were kept. It is only compared, never followed, as a rebuild may free the old
// layer.
TEST_F(ControlPanelTest, RefreshingWhileClosedChangesNothingAndAnEqualStateBuildsNothing) {
    const Layer* built = panel->face().discs().front().layer.get();
    ControlPanelState changed = state;
    changed.updateStatus = "Version 1.0.0";
    panel->refresh(changed);
    EXPECT_EQ(panel->face().state(), state);
    EXPECT_EQ(panel->face().discs().front().layer.get(), built);

    showAt({100, 80});
    // Taken afresh, because the show may itself have built new layers.
    built = panel->face().discs().front().layer.get();
    panel->refresh(state);
    EXPECT_EQ(panel->face().discs().front().layer.get(), built);
    panel->refresh(changed);
    EXPECT_NE(panel->face().discs().front().layer.get(), built);
    EXPECT_EQ(panel->face().state(), changed);
}

// Each callback notes whether the panel was still watching when it ran. Ending a process, toggling
// the panel and opening the file close it first; quit, login and update leave it open.
TEST_F(ControlPanelTest, ActionsCloseFirstWhereTheyShouldThenCallBack) {
    std::vector<std::string> calls;
    panel->onEndProcess = [&](bool force) {
        calls.push_back(std::string(force ? "force end" : "end") + (panel->watching() ? " while open" : ""));
    };
    panel->onTogglePanel = [&] { calls.push_back(panel->watching() ? "toggle while open" : "toggle"); };
    panel->onOpenFile = [&] { calls.push_back(panel->watching() ? "file while open" : "file"); };
    panel->onQuit = [&] { calls.push_back(panel->watching() ? "quit while open" : "quit"); };
    panel->onUpdate = [&] { calls.push_back(panel->watching() ? "update while open" : "update"); };
    panel->onLoginItem = [&] { calls.push_back(panel->watching() ? "login while open" : "login"); };
    panel->onChange = [&](const Config&, const std::string& key, const std::string& value) {
        calls.push_back(key + "=" + value);
    };

    auto reopen = [&](std::optional<ControlProcessContext> process = std::nullopt) {
        state.loginItem = LoginItemState::off;
        showAt({100, 80}, std::move(process));
    };
    reopen(ControlProcessContext{"zsh", 5});
    panel->face().activate(Kind::end);
    reopen(ControlProcessContext{"zsh", 5});
    panel->face().activate(Kind::forceEnd);
    // With the third field set, neither end nor force end may call back or close the panel. Both
    // leave no entry in the list, and the panel action after them still works without a reopen.
    reopen(ControlProcessContext{"zsh", 5, "Protected"});
    panel->face().activate(Kind::end);
    panel->face().activate(Kind::forceEnd);
    panel->face().activate(Kind::panel);
    reopen();
    panel->face().activate(Kind::quit);
    panel->face().activate(Kind::more);
    panel->face().activate(Kind::login);
    // Answers at once in place of a real menu, which would wait for a user. It picks the last
    // entry, so the list must not be empty.
    panel->face().presentMenu = [](const std::vector<ChoiceItem>& items, QPoint) {
        return std::optional<std::size_t>(items.size() - 1);
    };
    panel->face().activate(Kind::updates);
    panel->face().activate(Kind::motion);
    panel->face().activate(Kind::file);
    // Eleven activations give eight calls: More reports nothing, and neither do the two on the
    // protected process.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"end", "force end", "toggle", "quit while open", "login while open",
                                        "update while open", "motion=false", "file"}));
}

// Synthetic events through the application's filter, as the window system would deliver them.
class ControlPanelMonitors : public ControlPanelTest {
protected:
    // The other window has to be shown before a test uses it, since windowHandle is null until a
    // native window exists. At (500, 400) it lies clear of the pop-up, which covers x 100 to 390
    // and y 80 to 302.
    void SetUp() override {
        ControlPanelTest::SetUp();
        other.setGeometry(500, 400, 100, 100);
        other.show();
        showAt({100, 80});
    }
    // sendEvent runs the application's event filters before the window sees the event, and
    // delivers before it returns, so a test can check the result on the next line.
    static bool send(QWindow* window, QEvent& event) { return QCoreApplication::sendEvent(window, &event); }
    static QKeyEvent escape() { return {QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier}; }
    static QMouseEvent press(Qt::MouseButton button) {
        // The global point is the local one plus the other window's origin: 500 + 5 and 400 + 5.
        return {QEvent::MouseButtonPress, QPointF(5, 5), QPointF(505, 405), button, button, Qt::NoModifier};
    }

    QWidget other; // another window of ours, such as the panel
};

TEST_F(ControlPanelMonitors, EscapeClosesThePopUpAndGoesNoFurther) {
    QKeyEvent key = escape();
    // Sent to the other window, not to the pop-up: Escape closes the panel whichever of our
    // windows receives it.
    EXPECT_TRUE(send(other.windowHandle(), key)); // swallowed by the filter
    EXPECT_FALSE(panel->watching());
    // Other keys pass.
    showAt({100, 80});
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    send(panel->window().windowHandle(), letter);
    EXPECT_TRUE(panel->watching());
}

TEST_F(ControlPanelMonitors, APressInAnotherOfOurWindowsClosesItAndStillArrives) {
    QMouseEvent inside = press(Qt::LeftButton);
    // The event still carries the global point (505, 405), outside the pop-up. That the panel
    // stays open shows that the receiving window counts, not the position.
    send(panel->window().windowHandle(), inside);
    EXPECT_TRUE(panel->watching());
    // A middle press does not close the panel, even in another window; only the right and left
    // presses below do.
    QMouseEvent middle = press(Qt::MiddleButton);
    send(other.windowHandle(), middle);
    EXPECT_TRUE(panel->watching());
    QMouseEvent right = press(Qt::RightButton);
    send(other.windowHandle(), right);
    EXPECT_FALSE(panel->watching());
    showAt({100, 80});
    QMouseEvent left = press(Qt::LeftButton);
    send(other.windowHandle(), left);
    EXPECT_FALSE(panel->watching());
}

TEST_F(ControlPanelMonitors, NothingClosesItWhileAMenuIsOpen) {
    panel->face().activate(Kind::more);
    bool stillWatching = false;
    // Runs inside the activate call below, so both events arrive while the choice is still
    // pending. Watching is read here, during the menu, and again after activate returns, in case a
    // close was merely put off.
    panel->face().presentMenu = [&](const std::vector<ChoiceItem>&, QPoint) {
        QMouseEvent left = press(Qt::LeftButton);
        send(other.windowHandle(), left);
        QKeyEvent key = escape();
        send(other.windowHandle(), key);
        stillWatching = panel->watching();
        // An empty answer means that the menu was left without a choice.
        return std::optional<std::size_t>();
    };
    panel->face().activate(Kind::interval);
    EXPECT_TRUE(stillWatching);
    EXPECT_TRUE(panel->watching());
}

// The sizes match the height table: 582 expanded over a process, 222 for the plain face. With no
// onChange set, the picture has nobody to report a change to.
TEST_F(ControlPanelMonitors, APictureIsAFaceOfThatStateInNoWindow) {
    auto picture = ControlPanel::picture(state, true, ControlProcessContext{"zsh", 1});
    EXPECT_EQ(picture->size(), QSize(290, 582));
    EXPECT_TRUE(picture->expanded());
    EXPECT_FALSE(picture->onChange);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_EQ(ControlPanel::picture(state, false, std::nullopt)->size(), QSize(290, 222));
}

// Uses no fixture, so it sets the shared language itself and must put it back at the end, or later
// tests would inherit Chinese.
TEST(ControlPanelNames, ModulesAndFiguresInBothLanguages) {
    Strings::language = Language::en;
    EXPECT_EQ(ControlPanel::name(ModuleID::cpu), "CPU");
    EXPECT_EQ(ControlPanel::name(ModuleID::processes), "Processes");
    EXPECT_EQ(ControlPanel::name(MenuBarMetric::upload), "Upload");
    Strings::language = Language::zh;
    // Names are matched to enum cases by position, so reordering the enum means reordering this
    // list. The metrics below have an order of their own, with GPU third instead of fifth.
    const std::vector<std::string> modules{"CPU", "内存", "网络", "进程", "GPU", "功耗"};
    for (std::size_t i = 0; i < modules.size(); ++i) {
        EXPECT_EQ(ControlPanel::name(allCases<ModuleID>()[i]), modules[i]);
    }
    const std::vector<std::string> metrics{"CPU", "内存", "GPU", "下载", "上传", "功耗"};
    for (std::size_t i = 0; i < metrics.size(); ++i) {
        EXPECT_EQ(ControlPanel::name(allCases<MenuBarMetric>()[i]), metrics[i]);
    }
    Strings::language = Language::automatic;
}

} // namespace
} // namespace rumo::ui::test
