// The process card and the hover chip on a real X server (an Xvfb of this program's own) over a stand-in
// panel of process rows: where they stand, that clicks go through them to the panel and they never take
// the keyboard, Escape and another program closing the card, following the panel, and screenshots of the
// panel with the card and with the chip in both appearances.
#include "RumoUI/Layers/LayerWidget.h"
#include "RumoUI/Panel/HoverChip.h"
#include "RumoUI/Panel/HoverChipWindow.h"
#include "RumoUI/Panel/ProcessCardTriggers.h"
#include "RumoUI/Panel/ProcessCardWindow.h"
#include "RumoUI/Panel/ProcessRowsView.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Surface/Compositor.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/MotionPreferences.h"

#include "Support/ForeignWindow.h"
#include "Support/RealWindows.h"

#include <gtest/gtest.h>

namespace rumo::ui {
namespace {

using test::eventually;

// The card gets the same name, value and share as the row it belongs to, so a card opened from a
// row shows that row's figures. The other card figures are the same for each row. The members are
// moved into the card and default to none.
ProcessRow row(const std::string& key, const std::string& name, const std::string& value, double share,
               std::vector<ProcessCard::Member> members = {}) {
    ProcessCard card{name, std::nullopt, value, share, "1.4", "G", 0.35, std::move(members)};
    return {key, name, std::nullopt, value, "%", share, card};
}

// The panel's process rows on a plain backdrop, as the canvas will hold them; it counts its presses.
class StandInPanel : public LayerWidget {
public:
    // In the panel's own coordinates. The width is the panel's 340 less 16 on either side, and the
    // height is three rows at a pitch of 28. anchor() adds this offset back.
    static constexpr Rect rowsFrame{16, 16, 308, 84};

    StandInPanel() {
        // Bypassing the window manager leaves the panel exactly at the position asked for, which
        // the tests compute their expected frames from.
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setGeometry(200, 150, 340, 260);
        root().addSublayer(rows.layer());
        rows.layer()->setFrame(rowsFrame);
        recolor();
        // The item starts at 0, 0 because the layer already stands at rowsFrame. Three rows to a
        // column, each 20 high and the full 308 wide, put the rows at y 0, 28 and 56.
        rows.update(ProcessRowsItem{{0, 0, rowsFrame.width, rowsFrame.height},
                                    {row("safari", "Safari", "23", 0.23,
                                         {{"Safari", "14.2", "%"},
                                          {"Safari Networking", "5.1", "%"},
                                          {"Safari Web Content (Cached)", "3.7", "%"}}),
                                     row("term", "Terminal", "8.4", 0.084),
                                     row("kernel", "kernel_task", "3.1", 0.031)},
                                    3,
                                    20,
                                    308,
                                    0,
                                    28,
                                    Paint::performance},
                    PanelStyle{});
        rows.setBackingScale(1);
    }
    // Reads the appearance only when called, and the constructor is the one caller, so the
    // appearance source must be set before a panel is made.
    void recolor() {
        root().setBackgroundColor(Appearance::current() == ColorScheme::dark ? QColor(38, 40, 46)
                                                                             : QColor(236, 237, 240));
    }
    // A row's frame on the screen.
    Rect anchor(const std::string& key) const {
        // The key must be one of the panel's rows, since the optional is dereferenced unchecked.
        // With the panel at 200, 150, "term" lies at 28 in the view, so its frame on the screen is
        // 216, 194, 308 by 20.
        const Rect frame = *rows.frame(key);
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        return frame.offsetBy(origin.x() + rowsFrame.x, origin.y() + rowsFrame.y);
    }
    // Relies on the update in the constructor having drawn the row. An unknown key makes at()
    // throw.
    const ProcessCard& card(const std::string& key) const { return rows.rows().at(key).drawn->card; }

    ProcessRowsView rows;
    int presses = 0;

protected:
    // Counts a press of whichever button. A click on the card or the chip shows up here only if
    // that window let it through.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Gives an X window the keyboard, as a click on it would with a window manager.
void focus(QWidget& window) {
    xcb_connection_t* connection = test::x11Connection();
    // If the window stops being viewable, the focus reverts to its parent.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window.winId()), XCB_CURRENT_TIME);
    // xcb only queues the request, and without the flush the server might not see it before the
    // test goes on.
    xcb_flush(connection);
}

// Asks the X server who has the keyboard, not Qt, so it would also notice focus taken by a window
// Qt thinks is inactive. A failed request gives no window.
xcb_window_t focused() {
    xcb_connection_t* connection = test::x11Connection();
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t window = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
    // xcb hands over a reply that the caller must free, and freeing null does nothing.
    std::free(reply);
    return window;
}

// The card and the chip are made with the fixture, before SetUp runs. The panel is made in SetUp,
// once the light appearance it takes its colour from is in place.
class CardOnXvfb : public testing::Test {
protected:
    void SetUp() override {
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(ColorScheme::light));
        MotionPreferences::shared().setSource(std::make_unique<FixedMotion>(false, false));
        Compositor::install(std::make_unique<FixedCompositor>(false)); // bare Xvfb has none
        Strings::language = Language::en;
        panel = std::make_unique<StandInPanel>();
        panel->show();
        ASSERT_TRUE(test::exposed(*panel));
    }
    // The triggers go first because their handler uses the card, and the card and chip go before
    // the panel they were shown over. The compositor and the language are shared by the whole
    // process, so they are put back for later tests.
    void TearDown() override {
        triggers.remove();
        card.reset();
        chip.reset();
        panel.reset();
        Compositor::install(nullptr);
        Strings::language = Language::automatic;
    }

    // Can be called again after a close: the handler removed the triggers, and this installs them
    // anew.
    void open(const std::string& key) {
        card->show(panel->card(key), style, panel->anchor(key), panel.get());
        triggers.install();
        ASSERT_TRUE(test::exposed(*card));
    }
    QRect frame(QWidget& window) const { return test::windowGeometry(window.winId()); }
    // Polls, because the card need not be hidden yet when the trigger's handler returns.
    bool closed() const {
        return eventually([&] { return !card->isVisible(); });
    }

    std::unique_ptr<StandInPanel> panel;
    std::unique_ptr<ProcessCardWindow> card = std::make_unique<ProcessCardWindow>();
    std::unique_ptr<ChipWindow> chip = std::make_unique<ChipWindow>();
    // Removes the triggers from inside their own call, so one opening is closed by one trigger at
    // most.
    CardTriggers triggers{[this] {
        triggers.remove();
        card->dismiss(true);
    }};
    PanelStyle style;
};

TEST_F(CardOnXvfb, OpensUnderItsRowsNameAndLetsClicksThroughToThePanel) {
    open("term");
    const Rect row = panel->anchor("term");
    const Size size = card->face().fittingCardSize();
    // The card starts 28 right of the row's left edge and 6 below its bottom. For "term", whose
    // row ends at y 214, that is 244, 220. The size is whatever the card's face asks for.
    const QRect expected(int(row.x) + 28, int(row.maxY()) + 6, int(size.width), int(size.height));
    EXPECT_TRUE(eventually([&] { return frame(*card) == expected; }));
    // The card lies over the panel: a click on it is the panel's.
    ASSERT_TRUE(test::clickAt(expected.topLeft() + QPoint(60, 40)));
    EXPECT_TRUE(eventually([&] { return panel->presses == 1; }));
    // A left press is not one of the triggers, so the card stays open although the application saw
    // the press.
    EXPECT_TRUE(card->isVisible());
    // Above the panel in the stack.
    const std::vector<WId> order = test::stackingOrder();
    // A window's index in the list, where a greater index means nearer the top.
    const auto at = [&](WId id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    EXPECT_GT(at(card->winId()), at(panel->winId()));
}

TEST_F(CardOnXvfb, NeverTakesTheKeyboardAndEscapeClosesIt) {
    focus(*panel);
    // Keys reach the application through its focused window, so the test waits until Qt has
    // noticed the focus before it opens the card.
    ASSERT_TRUE(eventually([&] { return QGuiApplication::focusWindow() == panel->windowHandle(); }));
    open("safari");
    // That something does not happen cannot be polled for, so the test leaves time for a focus
    // change to show.
    test::runFor(100);
    EXPECT_EQ(focused(), xcb_window_t(panel->winId()));
    ASSERT_TRUE(test::xdotool({"key", "a"}));
    test::runFor(100);
    EXPECT_TRUE(card->isVisible());
    // The key goes to the panel, which still has the keyboard, and the triggers catch it on the
    // way.
    ASSERT_TRUE(test::xdotool({"key", "Escape"}));
    EXPECT_TRUE(closed());
    EXPECT_FALSE(triggers.installed());
}

TEST_F(CardOnXvfb, AnotherProgramBecomingActiveOrARightClickClosesIt) {
    test::ForeignWindow foreign;
    open("term");
    foreign.becomeActive();
    EXPECT_TRUE(closed());

    open("term");
    // Button 3 is the right one in X. The point is in the panel but below its rows, which end at y
    // 100.
    ASSERT_TRUE(test::clickAt(panel->mapToGlobal(QPoint(300, 240)), 3));
    EXPECT_TRUE(closed());
}

TEST_F(CardOnXvfb, FollowsThePanelAndGoesWithIt) {
    open("kernel");
    ASSERT_TRUE(eventually([&] { return frame(*card).isValid(); }));
    const QRect before = frame(*card);
    panel->move(panel->pos() + QPoint(40, 20));
    EXPECT_TRUE(eventually([&] { return frame(*card) == before.translated(40, 20); }));
    // No key or press is involved here: hiding the panel alone has to take the card away.
    panel->hide();
    EXPECT_TRUE(closed());
}

TEST_F(CardOnXvfb, NearTheScreensBottomItOpensAboveTheRow) {
    // The first row then spans 666 to 686, which leaves too little room for the card below it.
    panel->move(200, 800 - 150);
    ASSERT_TRUE(eventually([&] { return frame(*panel).y() == 650; }));
    open("safari");
    const Rect row = panel->anchor("safari");
    // QRect::bottom() is the last line inside the rectangle, hence the 1. The card has to end at
    // 660, 6 above the row at 666.
    EXPECT_TRUE(eventually([&] { return frame(*card).bottom() + 1 == int(row.y) - 6; }));
    EXPECT_FALSE(card->below());
}

TEST_F(CardOnXvfb, TheChipFloatsOverThePointerAndLetsItThrough) {
    Scene scene;
    // The hover area covers the whole panel, so the point 150, 120 finds this text.
    scene.hovers.push_back({{0, 0, 340, 260}, "Terminal · 8.4% CPU · 212 MB"});
    const QPoint pointer = panel->mapToGlobal(QPoint(150, 120));
    ASSERT_TRUE(test::movePointer(pointer));
    chip->show(HoverChip::text(scene.hover({150, 120}), scene), {double(pointer.x()), double(pointer.y())},
               panel.get());
    ASSERT_TRUE(test::exposed(*chip));
    const QRect placed = frame(*chip);
    // The pointer is at 350, 270, so the chip's lower edge is at 258, and its middle is above the
    // pointer to within a pixel for rounding.
    EXPECT_EQ(placed.bottom() + 1, pointer.y() - 12);
    EXPECT_NEAR(placed.center().x(), pointer.x(), 1);
    ASSERT_TRUE(test::clickAt(placed.center()));
    EXPECT_TRUE(eventually([&] { return panel->presses == 1; }));
    chip->dismiss();
    EXPECT_TRUE(eventually([&] { return !chip->isVisible(); }));
}

// The panel with the card open on its first row, and with the chip over the second, for people to look at.
void takePictures(ColorScheme scheme, const QString& suffix) {
    // Comes before the panel is made, as the panel picks its backdrop once.
    Appearance::shared().setSource(std::make_unique<FixedAppearance>(scheme));
    Compositor::install(std::make_unique<FixedCompositor>(false));
    StandInPanel panel;
    panel.show();
    ASSERT_TRUE(test::exposed(panel));
    ProcessCardWindow card;
    card.show(panel.card("safari"), PanelStyle{}, panel.anchor("safari"), &panel);
    ASSERT_TRUE(test::exposed(card));
    // Gives the card time to settle before the picture is taken.
    test::runFor(300);
    test::screenshot("card", "panel-card-" + suffix);
    card.dismiss(false);

    ChipWindow chip;
    const Rect row = panel.anchor("term");
    // Over the second row, 120 in from its left edge and at half its height: 336, 204 on the
    // screen.
    chip.show("Terminal · 8.4% CPU · 212 MB", {row.x + 120, row.midY()}, &panel);
    ASSERT_TRUE(test::exposed(chip));
    test::runFor(300);
    test::screenshot("card", "panel-chip-" + suffix);
    Compositor::install(nullptr);
}

TEST(CardPictures, LightAndDark) {
    takePictures(ColorScheme::light, "light");
    takePictures(ColorScheme::dark, "dark");
    // The appearance source outlives the test, so the dark one is not left to whatever runs next.
    Appearance::shared().setSource(std::make_unique<FixedAppearance>(ColorScheme::light));
}

} // namespace
} // namespace rumo::ui
