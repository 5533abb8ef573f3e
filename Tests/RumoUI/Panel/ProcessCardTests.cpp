// The process card offscreen: its size and layout over the fake measurer, where it stands by its row at
// the screen's edges, the grow-in and the fade-out with the showing token under a manual clock, what a
// new show redraws, and renders of the face probed at a few pixels.
#include "RedIcons.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Layers/Ticker.h"
#include "RumoUI/Panel/AppIcons.h"
#include "RumoUI/Panel/CardFace.h"
#include "RumoUI/Panel/ProcessCardWindow.h"
#include "RumoUI/Surface/Compositor.h"
#include "RumoUI/Text/Typesetter.h"
#include "RumoUI/Theme/Appearance.h"

#include "Support/FakeMeasurer.h"
#include "Support/ProcessCardPicture.h"

#include <QDir>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>

namespace rumo::ui {
namespace {

// The card most tests here start from, so the numbers they expect come from it: a CPU figure "7"
// with share 0.07, a memory figure "1.2" whose unit "G" is laid out as "GB", and no app path.
// Changing a default moves the widths, rings and text positions checked below.
ProcessCard card(std::string name = "Safari", std::size_t members = 0) {
    ProcessCard c{std::move(name), std::nullopt, "7", 0.07, "1.2", "G", 0.3, {}};
    for (std::size_t i = 0; i < members; ++i) {
        // "12.5" has four characters, so under the fake measurer it is 4 * 5.25 = 21 wide; the
        // member line tests count on that width.
        c.members.push_back({"Helper " + std::to_string(i), "12.5", "%"});
    }
    return c;
}

// The fake measurer: a 12-point character is 6 wide, a 10.5-point one 5.25; cap heights 8.25 and 7.22.
class CardLayout : public ::testing::Test {
protected:
    // A member, so the fake is in place before a test body runs and goes with the fixture. The
    // exact widths and positions in these tests hold only while it measures the text.
    rumo::testing::UsingFakeMeasurer fake;
};

// The first member costs 25, its line of 19 and 6 once for the block; later ones cost 19 each.
// With three members: 90 + 6 + 3 * 19 = 153.
TEST_F(CardLayout, HeightGrowsByNineteenPerMember) {
    EXPECT_EQ(CardFace::fittingSize(card("Safari", 0)).height, 90);
    EXPECT_EQ(CardFace::fittingSize(card("Safari", 1)).height, 115);
    EXPECT_EQ(CardFace::fittingSize(card("Safari", 3)).height, 153);
}

// The width is the largest of what the name, the figures and the members need, rounded up and kept
// between 190 and 280. A name needs its text plus 40 up to where it starts and 28 for the two
// margins of 14: 24 characters give 144 + 68 = 212, while 60 would give 428 and are held at 280.
TEST_F(CardLayout, WidthIsTheLargestNeedWithinItsLimits) {
    struct Case {
        const char* what;
        ProcessCard card;
        double width;
    };
    ProcessCard member18 = card();
    member18.members.push_back({std::string(18, 'm'), "1", "%"}); // 94.5 + 70 + 28 = 192.5
    ProcessCard member16 = card();
    member16.members.push_back({std::string(16, 'm'), "1", "%"}); // 84 + 70 + 28: below 190
    const Case cases[] = {
        {"short name: the figures' 148 are below the floor", card("Safari"), 190},
        {"a name of 24 characters", card(std::string(24, 'n')), 24 * 6 + 40 + 28},
        {"a name of 60 characters", card(std::string(60, 'n')), 280},
        {"a long member name, rounded up", member18, 193},
        {"a shorter member name", member16, 190},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CardFace::fittingSize(c.card).width, c.width) << c.what;
    }
}

// At the full width of 280 the name has 280 - 68 = 212 to itself, which 60 characters of 6
// overrun, so it ends in an ellipsis.
TEST_F(CardLayout, TheNameIsShortenedToTheRoomRightOfTheIcon) {
    const CardFace::Layout layout = CardFace::layout(card(std::string(60, 'n')));
    const CardFace::Text& name = layout.texts.front();
    EXPECT_EQ(name.at, Point(54, 29 + 4.5));
    EXPECT_EQ(name.font, CardFace::nameFont);
    EXPECT_TRUE(name.text.ends_with("…"));
    EXPECT_LE(Typesetter::line(name.text, name.font).width, 280 - 68);
    // One more character of 6 must no longer fit, which shows that the name is cut no shorter than
    // the room demands.
    EXPECT_GT(Typesetter::line(name.text + "n", name.font).width, 280 - 68);
    EXPECT_EQ(CardFace::layout(card("Safari")).texts.front().text, "Safari");
}

// The memory disc's place is reckoned from a CPU figure at least as wide as "100": 40 + 18 + 3 +
// 5.25 + 18 = 84.25. A "7" alone would put it at 72.25, and the ring would jump sideways as the
// load changed. Four digits do push it on by one more digit, to 90.25.
TEST_F(CardLayout, TheMemoryRingKeepsItsPlaceWhileTheCpuFigureGrowsToThreeDigits) {
    auto memoryDisc = [](const std::string& cpu) {
        ProcessCard c = card();
        c.cpu = cpu;
        return CardFace::layout(c).rings[1].disc;
    };
    const CardFace::Layout layout = CardFace::layout(card());
    EXPECT_EQ(layout.rings[0].disc, Rect(14, 56, 20, 20));
    EXPECT_EQ(layout.rings[0].glyph, Glyph::plain(Glyph::Kind::cpu));
    EXPECT_EQ(layout.rings[0].paint, Paint::performance);
    EXPECT_EQ(layout.rings[1].glyph, Glyph::plain(Glyph::Kind::memory));
    EXPECT_EQ(layout.rings[1].paint, Paint::normal);
    // The figure at 40, its unit 3 after it; the next disc 18 after the unit, past the width of "100".
    const std::vector<CardFace::Text> ringTexts(layout.texts.begin() + 1, layout.texts.begin() + 5);
    // The layout lists the name first, then figure and unit of the CPU ring, then figure and unit
    // of the memory ring, so these four are texts 1 to 4. Their baseline 70.5 is 4.5 under the
    // disc centre at 66, the same offset the name has from 29.
    EXPECT_EQ(ringTexts[0], (CardFace::Text{"7", CardFace::figureFont, {40, 70.5}, Paint::ink}));
    EXPECT_EQ(ringTexts[1], (CardFace::Text{"%", CardFace::unitFont, {49, 70.5}, Paint::secondary}));
    EXPECT_EQ(ringTexts[2].at, Point(84.25 + 26, 70.5));
    EXPECT_EQ(ringTexts[3].text, "GB");
    EXPECT_EQ(memoryDisc("7"), Rect(84.25, 56, 20, 20));
    EXPECT_EQ(memoryDisc("100"), Rect(84.25, 56, 20, 20));
    EXPECT_EQ(memoryDisc("1000"), Rect(90.25, 56, 20, 20));
}

// Each member adds three texts after the first five, in the order unit, value, name, because the
// line is laid out from the right edge inwards. The unit starts at 190 - 14 - 5.25 = 170.75, and
// the value, 21 wide and 2 before it, at 147.75.
TEST_F(CardLayout, MemberLinesAreRightAlignedEveryNineteenPoints) {
    const CardFace::Layout layout = CardFace::layout(card("Safari", 2));
    ASSERT_EQ(layout.texts.size(), 5u + 6u);
    // Unit, value, name per member; baselines 88 + ceil(7.22) and 19 below.
    const double unitX = 190 - 14 - 5.25;
    const double valueX = unitX - 2 - 4 * 5.25;
    EXPECT_EQ(layout.texts[5], (CardFace::Text{"%", CardFace::memberFont, {unitX, 96}, Paint::secondary}));
    EXPECT_EQ(layout.texts[6], (CardFace::Text{"12.5", CardFace::memberValueFont, {valueX, 96}, Paint::ink}));
    EXPECT_EQ(layout.texts[7],
              (CardFace::Text{"Helper 0", CardFace::memberFont, {14, 96}, Paint::secondary}));
    // Text 10 is the second member's name: 5 + 3 for the first member, then unit and value before
    // it.
    EXPECT_EQ(layout.texts[10].at, Point(14, 115));

    ProcessCard wide = card();
    wide.members.push_back({std::string(50, 'w'), "12.5", "%"});
    const std::string shortened = CardFace::layout(wide).texts[7].text;
    EXPECT_TRUE(shortened.ends_with("…"));
    // What the name may take at the widest card: 280 less both margins, the unit, the value and 12
    // for the gaps, which is 213.75. Fifty characters would need 262.5.
    EXPECT_LE(Typesetter::line(shortened, CardFace::memberFont).width, 280 - 28 - 5.25 - 21 - 12);
}

// The card starts 28 times the scale in from the row's left and 6 under its bottom; the 6 does not
// scale. It must stay 4 inside the visible area. If it would end lower than that it goes 6 above
// the row, and sideways it is pushed back in.
TEST(CardPlacement, BelowItsRowUnderTheNameOrAboveItNearTheBottom) {
    // A screen whose top 25 points are a bar and whose bottom 60 a dock: visible y 25 to 840.
    const Rect visible{0, 25, 1440, 815};
    const Size size{190, 90};
    struct Case {
        const char* what;
        Rect row;
        double scale;
        Point expected;
        bool below;
    };
    // The turning point is between the third and fourth case: a row at 720 puts the card at 746 to
    // 836, just 4 above 840, while a row at 721 would end it at 837, so it goes to 721 - 6 - 90 =
    // 625. On the right the limit is 1440 - 4 - 190 = 1246.
    const Case cases[] = {
        {"room below", {100, 300, 200, 20}, 1, {128, 326}, true},
        {"at twice the scale the name is 56 in", {100, 300, 200, 40}, 2, {156, 346}, true},
        {"ending exactly 4 above the visible bottom", {100, 720, 200, 20}, 1, {128, 746}, true},
        {"a point lower it goes above, 6 over the row", {100, 721, 200, 20}, 1, {128, 625}, false},
        {"near the right edge it stays 4 inside", {1300, 300, 130, 20}, 1, {1246, 326}, true},
        {"past the left edge", {-60, 300, 130, 20}, 1, {4, 326}, true},
        {"bottom-right corner", {1300, 800, 130, 20}, 1, {1246, 704}, false},
    };
    for (const Case& c : cases) {
        const auto placed = ProcessCardWindow::placed(size, c.row, c.scale, visible);
        EXPECT_EQ(placed.frame, Rect(c.expected, size)) << c.what;
        EXPECT_EQ(placed.below, c.below) << c.what;
    }
    // No screen: below, nothing kept in.
    const auto nowhere = ProcessCardWindow::placed(size, {3000, 5000, 100, 20}, 1, std::nullopt);
    EXPECT_EQ(nowhere.frame, Rect(3028, 5026, 190, 90));
    EXPECT_TRUE(nowhere.below);
}

// A window of ours standing in for the panel.
class CardWindow : public ::testing::Test {
protected:
    // The compositor is present by default, since the entry animation is left out without one; the
    // test that needs it absent installs another.
    void SetUp() override {
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(ColorScheme::light));
        Compositor::install(std::make_unique<FixedCompositor>(true));
        panel.setGeometry(50, 50, 400, 300);
        panel.show();
    }
    void TearDown() override { Compositor::install(nullptr); }

    // The row is given in screen coordinates, not the panel's: with the panel at 50, 50 a row at x
    // 60 still puts the card at 60 + 28 = 88.
    void open(const ProcessCard& shown = card(), Rect row = {60, 100, 200, 20}) {
        window.show(shown, style, row, &panel);
    }
    // The clock has to move before the tick, so that the tick works with the new time. Nothing
    // here advances by itself, so a fade or spring stands still between calls.
    void after(double seconds) {
        clock.advance(seconds);
        ticker.tick();
    }
    // Finished animations leave the surface on a tick, so this turns true after an entry only once
    // after() has gone past its end.
    bool still() { return window.face().surface().animations().empty(); }

    // Starts at 10, so the absolute times passed to presentation() count from there. The order of
    // these members matters: the window is built on the ticker and attaches to the panel, so both
    // must be made before it and, as members go in reverse, outlive it.
    ManualMediaClock clock{10};
    ScopedMediaClock useClock{clock};
    Ticker ticker;
    QWidget panel{nullptr, Qt::Tool | Qt::FramelessWindowHint};
    ProcessCardWindow window{ticker};
    PanelStyle style{1, PaletteID::sea, true, 1};
};

// Looks at a window that has not been shown yet, so the showing token is still 0; each show()
// raises it by one.
TEST_F(CardWindow, IsAFramelessToolWindowThatTakesNoFocusAndLetsThePointerThrough) {
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.showing(), 0);
}

// The row ends at 120, so the card stands at 60 + 28 and 120 + 6. It grows from 0.9 to full size
// on a spring while it fades in over 0.12 seconds.
TEST_F(CardWindow, OpensBelowItsRowGrowingOutOfTheTopEdge) {
    open();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.attachedTo(), &panel);
    EXPECT_EQ(window.showing(), 1);
    const Size size = window.face().fittingCardSize();
    EXPECT_EQ(window.geometry(), QRect(88, 126, int(size.width), int(size.height)));
    EXPECT_EQ(window.face().geometry(), QRect(QPoint(0, 0), window.size()));
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1);

    const Layer& surface = window.face().surface();
    // The anchor lies on the edge next to the row, so the scaling spreads away from it. Moving the
    // anchor must not move the layer, which is why the frame is checked too.
    EXPECT_EQ(surface.anchorPoint(), Point(0.1, 0));
    EXPECT_EQ(surface.frame(), Rect({0, 0}, size));
    const Animation* grow = surface.animation(ProcessCardWindow::growKey);
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(grow->keyPath, KeyPath::scale);
    const auto& spring = std::get<Animation::Spring>(grow->motion);
    EXPECT_EQ(spring.from, Value(0.9));
    EXPECT_EQ(spring.to, Value(1.0));
    EXPECT_DOUBLE_EQ(spring.parameters.stiffness, 320);
    EXPECT_DOUBLE_EQ(spring.parameters.damping, 22);
    EXPECT_DOUBLE_EQ(grow->duration, spring.parameters.settlingDuration());
    const Animation* fade = surface.animation(ProcessCardWindow::fadeKey);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->keyPath, KeyPath::opacity);
    EXPECT_DOUBLE_EQ(fade->duration, 0.12);

    EXPECT_NEAR(presentation(surface, 10).scale, 0.9, 1e-12);
    EXPECT_NEAR(presentation(surface, 10).opacity, 0, 1e-12);
    // Half way through the fade of 0.12 that began at 10.
    EXPECT_NEAR(presentation(surface, 10.06).opacity, 0.5, 1e-9);
    // The last use of grow and fade: this tick takes the ended animations off the surface, and the
    // pointers lead into them.
    after(grow->duration + 0.01);
    EXPECT_TRUE(still());
    EXPECT_DOUBLE_EQ(presentation(surface, clock.now()).scale, 1);
}

// The row starts 30 above the last screen line, which leaves no room for the card below it. The
// card's lower edge then lies 6 above the row, and the anchor moves to y 1 so that it grows
// upwards.
TEST_F(CardWindow, NearTheBottomItOpensAboveGrowingOutOfTheLowerEdge) {
    const QRect screen = panel.screen()->availableGeometry();
    open(card(), {60, double(screen.bottom()) - 30, 200, 20});
    EXPECT_FALSE(window.below());
    EXPECT_EQ(window.geometry().y() + window.height(), screen.bottom() - 30 - 6);
    const Layer& surface = window.face().surface();
    EXPECT_EQ(surface.anchorPoint(), Point(0.1, 1));
    EXPECT_EQ(surface.frame(), Rect({0, 0}, window.face().fittingCardSize()));
    EXPECT_NE(surface.animation(ProcessCardWindow::growKey), nullptr);
}

// Three kinds of repeated show on a card already open: the same content draws nothing, changed
// figures or a changed palette cost one drawing each, and changed members resize it. None of the
// first three starts the entry again, though the token rises even when nothing changed.
TEST_F(CardWindow, ShowingTheSameCardAgainChangesNothingNewFiguresRedrawInPlace) {
    open();
    // Lets the entry run out first; otherwise still() would see the old animations and could say
    // nothing about the second show.
    after(1);
    const std::size_t drawn = window.face().picturesDrawn();
    const QRect frame = window.geometry();
    open();
    EXPECT_EQ(window.face().picturesDrawn(), drawn);
    EXPECT_TRUE(still());
    EXPECT_EQ(window.geometry(), frame);
    EXPECT_EQ(window.showing(), 2);

    ProcessCard busier = card();
    busier.cpu = "42";
    busier.cpuShare = 0.42;
    open(busier, {60, 140, 200, 20}); // the row moved too
    EXPECT_EQ(window.face().picturesDrawn(), drawn + 1);
    EXPECT_DOUBLE_EQ(window.face().ring(0).strokeEnd(), 0.42);
    EXPECT_TRUE(still());
    // The row now ends at 160, so the card follows to 166 without an animation.
    EXPECT_EQ(window.geometry().topLeft(), QPoint(88, 166));

    style.palette = PaletteID::warm;
    open(busier, {60, 140, 200, 20});
    EXPECT_EQ(window.face().picturesDrawn(), drawn + 2);
    EXPECT_EQ(window.face().ring(0).strokeColor(), style.color(Paint::performance).resolved());
    EXPECT_TRUE(still());

    ProcessCard grouped = busier;
    grouped.members = card("x", 2).members;
    open(grouped, {60, 140, 200, 20});
    EXPECT_EQ(window.height(), 19 * 2 + 96);
    EXPECT_EQ(window.face().surface().frame(), Rect({0, 0}, window.face().fittingCardSize()));
}

TEST_F(CardWindow, WithoutMotionOrWithoutACompositorItComesAtOnce) {
    style.motion = false;
    open();
    EXPECT_TRUE(still());
    // Closes the card so that the next open() is a real opening; a repeated show of an open card
    // would be still in any case.
    window.dismiss(false);

    style.motion = true;
    Compositor::install(std::make_unique<FixedCompositor>(false));
    open();
    EXPECT_TRUE(still());
    EXPECT_FALSE(window.translucent());
    EXPECT_FALSE(window.face().translucent());
    // The corners are cut out of the window instead.
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
    // Well inside the rounded corner, so the mask takes away the corners and not the content.
    EXPECT_TRUE(window.mask().contains(QPoint(20, 20)));
}

// The fade-out works on the window's opacity and takes 0.1 seconds: 0.5 is left after 0.05, and
// 0.11 is past the end. Only then is the window hidden and detached, with its opacity back at 1
// for the next opening.
TEST_F(CardWindow, AnAnimatedDismissFadesOutThenOrdersOut) {
    open();
    window.dismiss(true);
    EXPECT_TRUE(window.isVisible());
    after(0.05);
    EXPECT_NEAR(window.windowOpacity(), 0.5, 0.01);
    after(0.06);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.attachedTo(), nullptr);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1);

    open();
    window.dismiss(false);
    EXPECT_FALSE(window.isVisible());
    window.dismiss(true); // not shown: nothing
    after(0.2);
    EXPECT_FALSE(window.isVisible());
}

// A show must cancel the fade under way, or its end would hide the card that was just asked for.
// The first case has no tick between dismiss and show, the second is at half opacity.
TEST_F(CardWindow, AShowDuringTheFadeOutKeepsTheCardOpen) {
    struct Case {
        const char* what;
        double showAfter; // seconds into the fade
    };
    for (const Case& c : {Case{"before the first frame", 0}, Case{"half way", 0.05}}) {
        SCOPED_TRACE(c.what);
        open();
        after(1);
        window.dismiss(true);
        if (c.showAfter > 0) {
            after(c.showAfter);
        }
        // Read after the dismiss, so the comparison below covers the show alone.
        const int token = window.showing();
        open();
        EXPECT_EQ(window.showing(), token + 1);
        EXPECT_DOUBLE_EQ(window.windowOpacity(), 1);
        EXPECT_NE(window.face().surface().animation(ProcessCardWindow::growKey), nullptr); // it enters again
        // Twice the length of the fade-out, so a fade still running would have hidden the window
        // by now.
        after(0.2);
        EXPECT_TRUE(window.isVisible());
        EXPECT_DOUBLE_EQ(window.windowOpacity(), 1);
        // Hides it at once, so the next case begins with a closed card.
        window.dismiss(false);
    }
}

// The card moves by the same offset as the panel without waiting for a tick. Hiding the panel also
// detaches it, so showing the panel again does not bring the card back.
TEST_F(CardWindow, FollowsThePanelAndGoesWithIt) {
    open();
    const QPoint at = window.pos();
    panel.move(panel.pos() + QPoint(30, -10));
    EXPECT_EQ(window.pos(), at + QPoint(30, -10));
    panel.hide();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.attachedTo(), nullptr);
    panel.show();
    EXPECT_FALSE(window.isVisible()); // until the canvas shows it again
}

using test::RedIcons;

// Renders the face without opening a window. No fake measurer is installed by this fixture, so the
// tests take text-dependent positions from the layout instead of fixed numbers.
class CardPicture : public ::testing::Test {
protected:
    void SetUp() override {
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(ColorScheme::light));
    }
    // The icon source is shared by the whole process; without this the red icons would stay for
    // later tests.
    void TearDown() override { AppIcons::setSource(nullptr); }

    // The pixel at a point of a picture drawn at twice the scale.
    static QColor at(const QImage& image, Point p) { return image.pixelColor(int(p.x * 2), int(p.y * 2)); }
    // Allows 2 of 255 per channel, for rounding when colours are blended.
    static bool near(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
    }
    // The pictures are for looking at; no check reads them back, and a failed save does not fail a
    // test.
    static void save(const QImage& image, const QString& name) {
        QDir().mkpath(QStringLiteral(RUMO_BINARY_DIR "/pictures/card"));
        image.save(QStringLiteral(RUMO_BINARY_DIR "/pictures/card/") + name + ".png");
    }
};

TEST_F(CardPicture, IsExactlyItsFittingSizeInThePalette) {
    auto view = rumo::testing::ProcessCardPicture::view(card("Safari", 3), PaletteID::warm);
    EXPECT_EQ(view->size(), QSize(int(view->fittingCardSize().width), 153));
    EXPECT_EQ(view->style(), (PanelStyle{1, PaletteID::warm, true, 1}));
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->image(2).size(), view->size() * 2);
}

// Shares outside 0 to 1 are drawn as the nearest limit: 1.5 gives a closed ring, -0.2 none.
TEST_F(CardPicture, BackgroundEdgeGlyphDiscAndRingsAtAFewPixels) {
    ProcessCard c = card("Safari", 2);
    c.cpuShare = 1.5;     // a full ring
    c.memoryShare = -0.2; // no ring
    auto view = rumo::testing::ProcessCardPicture::view(c, PaletteID::sea);
    const QImage image = view->image(2);
    save(image, "card-light");
    const CardFace::Layout layout = CardFace::layout(c);
    const double w = layout.size.width;
    const PanelStyle style{1, PaletteID::sea, true, 1};

    const QColor card = PanelStyle::cardColor.resolved();
    EXPECT_EQ(at(image, {0.2, 0.2}).alpha(), 0);                             // outside the rounded corner
    // At y 48 the probe lies between the name and the rings, which begin at 56, so the background
    // is met without text.
    EXPECT_NEAR(at(image, {w - 20, 48}).alpha(), card.alpha(), 2);           // the background
    EXPECT_LT(at(image, {w / 2, 0.75}).red(), at(image, {w / 2, 48}).red()); // the darker edge on top
    // The process glyph's disc around the hollow hub (no app path).
    const QColor badgeOverCard = at(image, {17, 29});
    EXPECT_LT(badgeOverCard.red(), card.red());

    const Rect cpu = layout.rings[0].disc;
    const Rect memory = layout.rings[1].disc;
    const QColor performance = style.color(Paint::performance).resolved();
    // A full CPU ring: its left, bottom and right, where a share of 1 ends.
    for (Point p : {Point{cpu.x + 1.1, cpu.midY()}, Point{cpu.midX(), cpu.maxY() - 1.1},
                    Point{cpu.maxX() - 1.1, cpu.midY()}}) {
        // 1.1 points inside the disc's edge falls on the ring's stroke: with the disc at x 14,
        // 15.1 * 2 reads pixel 30, two pixels in from 28.
        EXPECT_TRUE(near(at(image, p), performance)) << p.x << ", " << p.y;
    }
    // No memory ring: the disc shows there, as at the CPU disc's ring-free middle band.
    const QColor memoryRing = at(image, {memory.x + 1.1, memory.midY()});
    EXPECT_FALSE(near(memoryRing, style.color(Paint::normal).resolved()));
    EXPECT_TRUE(near(memoryRing, at(image, {memory.x + 1.1, memory.midY() + 1})));
}

// The share of 1 closes the ring, so its left side has the palette's colour to probe. The source
// is set before the views are made.
TEST_F(CardPicture, AnAppShowsItsIconAndThePaletteColoursTheCpuRing) {
    AppIcons::setSource(std::make_unique<RedIcons>());
    ProcessCard c = card("Red");
    c.appPath = "/Applications/Red.app";
    c.cpuShare = 1;
    for (PaletteID palette : {PaletteID::sea, PaletteID::warm}) {
        auto view = rumo::testing::ProcessCardPicture::view(c, palette);
        const QImage image = view->image(2);
        EXPECT_TRUE(near(at(image, {29, 29}), QColor(Qt::red)));
        // One point in from the icon's corner at 14, 14. The round disc drawn for a process
        // without an app would not reach there, so red here means that the square icon took its
        // place.
        EXPECT_TRUE(near(at(image, {15, 15}), QColor(Qt::red)));
        const Rect cpu = CardFace::layout(c).rings[0].disc;
        EXPECT_TRUE(near(at(image, {cpu.x + 1.1, cpu.midY()}),
                         PanelStyle{1, palette, true, 1}.color(Paint::performance).resolved()));
    }
}

TEST_F(CardPicture, TheDarkAppearanceRedrawsTheFace) {
    auto source = std::make_unique<FixedAppearance>(ColorScheme::light);
    // The shared Appearance takes ownership below; this plain pointer is kept to change the scheme
    // afterwards and is good only until another source is set.
    FixedAppearance* appearance = source.get();
    Appearance::shared().setSource(std::move(source));
    auto view = rumo::testing::ProcessCardPicture::view(card("Terminal", 2), PaletteID::sea);
    const std::size_t drawn = view->picturesDrawn();
    appearance->set(ColorScheme::dark);
    // Changing the scheme redraws the face by itself, exactly once, with no new show.
    EXPECT_EQ(view->picturesDrawn(), drawn + 1);
    const QImage image = view->image(2);
    save(image, "card-dark");
    EXPECT_TRUE(near(at(image, {view->fittingCardSize().width - 20, 48}),
                     PanelStyle::cardColor.resolved(ColorScheme::dark)));
}

} // namespace
} // namespace rumo::ui
