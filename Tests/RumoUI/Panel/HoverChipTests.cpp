// The hover chip offscreen: its text from the region under the pointer, its size over the fake measurer,
// where it stands at the screen's edges, and how its window follows the pointer and takes new texts.
#include "RumoUI/Panel/HoverChip.h"
#include "RumoUI/Panel/HoverChipWindow.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Surface/Compositor.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/PanelStyle.h"

#include "Support/FakeMeasurer.h"

#include <QDir>
#include <gtest/gtest.h>

namespace rumo::ui {
namespace {

// Checks the hover chip in two layers. The static functions of HoverChip take plain values and
// give the text, size and placed frame, so they are tested without a window. ChipWindow is then
// shown over a panel, where the text, the distance from its last place and the panel's visibility
// decide what it does. Language, appearance and compositor are shared by the whole process, so the
// tests set them before they use the chip.
TEST(HoverChipText, TheRegionsOwnTextElseItsCoresElseNone) {
    Strings::language = Language::en;
    Scene scene;
    const CoreSample first{0, 0, CoreTier::performance, 1, 0.1, Reading<double>::of(3200)};
    const CoreSample second{1, 0, CoreTier::performance, 2, 0.42, Reading<double>::of(2400)};
    scene.bars = BarsItem{{0, 0, 100, 40}, {first, second}};
    struct Case {
        const char* what;
        std::optional<HoverRegion> region;
        std::string text;
    };
    // The index is a position in the bars' cores: with two cores, 1 gives the second, while 2 and
    // -1 give an empty text instead of reading outside the list.
    const Case cases[] = {
        {"no region", std::nullopt, ""},
        {"its own text", HoverRegion{{0, 0, 10, 10}, "Memory 8.1 GB", 1}, "Memory 8.1 GB"},
        {"a core bar", HoverRegion{{0, 0, 10, 10}, "", 1}, Strings::core(scene.bars->cores[1])},
        {"past the cores", HoverRegion{{0, 0, 10, 10}, "", 2}, ""},
        {"a negative index", HoverRegion{{0, 0, 10, 10}, "", -1}, ""},
        {"neither", HoverRegion{{0, 0, 10, 10}, "", std::nullopt, "key"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoverChip::text(c.region, scene), c.text) << c.what;
    }
    EXPECT_EQ(HoverChip::text(HoverRegion{{0, 0, 10, 10}, "", 0}, Scene{}), ""); // no bars at all
    Strings::language = Language::automatic;
}

TEST(HoverChipSize, TheTextRoundedUpWithEightOnEachSide) {
    rumo::testing::UsingFakeMeasurer fake; // 11 points: 5.5 a character
    // Three characters measure 16.5, rounded up to 17; four measure exactly 22 and gain nothing.
    EXPECT_EQ(HoverChip::size("abc"), Size(17 + 16, 20));
    EXPECT_EQ(HoverChip::size("abcd"), Size(22 + 16, 20));
    // Ascent 9.625 and descent 2.75, each rounded up: a line of 13 centred on 20.
    EXPECT_DOUBLE_EQ(HoverChip::baseline(), 3.5 + 10);
}

TEST(HoverChipPlacement, AboveThePointerBelowItNearTheTopInsideTheSides) {
    const Rect visible{0, 25, 1440, 815}; // a 25-point bar on top
    const Size size{100, 20};
    struct Case {
        const char* what;
        Point pointer;
        Point expected;
    };
    // For the first case x is 400 - 50 = 350 and y is 300 - 12 - 20 = 268. At 58 the top would be
    // 26, less than 25 + 2, so the chip goes to 58 + 16 = 74. The sides keep 4 points free: 1440 -
    // 4 - 100 = 1336.
    const Case cases[] = {
        {"centred, 12 above", {400, 300}, {350, 268}},
        {"its top exactly 2 below the visible top", {400, 59}, {350, 27}},
        {"a point higher it goes 16 below", {400, 58}, {350, 74}},
        {"left edge", {10, 300}, {4, 268}},
        {"right edge", {1430, 300}, {1336, 268}},
        {"top-right corner", {1439, 30}, {1336, 46}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoverChip::placed(size, c.pointer, visible), Rect(c.expected, size)) << c.what;
    }
    // With no visible area there is nothing to stay inside, so negative coordinates are kept: -500
    // - 50 and 0 - 32.
    EXPECT_EQ(HoverChip::placed(size, {-500, 0}, std::nullopt), Rect(-550, -32, 100, 20));
}

class Chip : public ::testing::Test {
protected:
    void SetUp() override {
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(ColorScheme::light));
        Compositor::install(std::make_unique<FixedCompositor>(true));
        panel.setGeometry(100, 100, 400, 300);
        panel.show();
    }
    void TearDown() override { Compositor::install(nullptr); }
    // The chip is centred above its anchor, so this point stays put when a new text changes the
    // width. The half is a whole number: 27 for a chip 55 wide, which stands at x 273 for a
    // pointer at 300.
    QPoint bottomCentre() const { return {chip.x() + chip.width() / 2, chip.y() + chip.height()}; }

    rumo::testing::UsingFakeMeasurer fake;
    QWidget panel{nullptr, Qt::Tool | Qt::FramelessWindowHint};
    ChipWindow chip;
};

TEST_F(Chip, IsAFramelessToolWindowThatTakesNoFocusAndLetsThePointerThrough) {
    const Qt::WindowFlags flags = chip.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_FALSE(chip.isVisible());
}

TEST_F(Chip, FollowsThePointerOnlyPastFourteenPoints) {
    chip.show("CPU 12%", {300, 200}, &panel);
    ASSERT_TRUE(chip.isVisible());
    EXPECT_EQ(chip.attachedTo(), &panel);
    EXPECT_EQ(chip.size(), QSize(39 + 16, 20)); // 7 characters: 38.5, rounded up
    EXPECT_EQ(bottomCentre(), QPoint(300, 188));

    // The distance is taken on each axis by itself: 14 across and 14 up is nearly 20 in a straight
    // line, yet the chip stays.
    chip.show("CPU 12%", {314, 186}, &panel); // 14 points: it stays
    EXPECT_EQ(bottomCentre(), QPoint(300, 188));
    EXPECT_EQ(chip.placedAt(), Point(300, 200));

    chip.show("CPU 13% busy", {310, 195}, &panel); // a new text nearby: in place, wider
    EXPECT_EQ(chip.text(), "CPU 13% busy");
    EXPECT_EQ(chip.size(), QSize(66 + 16, 20));
    EXPECT_EQ(bottomCentre(), QPoint(300, 188));
    EXPECT_EQ(chip.placedAt(), Point(300, 200));

    // This is 15 from the anchor at 300, though only 5 from the last pointer: the distance counts
    // from placedAt, so small steps add up.
    chip.show("CPU 13% busy", {315, 200}, &panel); // past 14: it follows
    EXPECT_EQ(chip.placedAt(), Point(315, 200));
    EXPECT_EQ(bottomCentre(), QPoint(315, 188));
}

TEST_F(Chip, DismissedItComesBackWhereThePointerIs) {
    chip.show("GPU 3%", {300, 200}, &panel);
    chip.dismiss();
    EXPECT_FALSE(chip.isVisible());
    EXPECT_EQ(chip.attachedTo(), nullptr);
    // Only 5 from the old place on each axis, so a chip that kept its anchor through dismiss would
    // stay at 300, 200.
    chip.show("GPU 3%", {305, 205}, &panel);
    EXPECT_TRUE(chip.isVisible());
    EXPECT_EQ(chip.placedAt(), Point(305, 205));
    panel.hide(); // goes with the panel
    EXPECT_FALSE(chip.isVisible());
}

TEST(ChipPicture, PaintsItsColourAndText) {
    Appearance::shared().setSource(std::make_unique<FixedAppearance>(ColorScheme::light));
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    panel.setGeometry(100, 100, 400, 300);
    panel.show();
    Compositor::install(std::make_unique<FixedCompositor>(true));
    ChipWindow chip;
    chip.show("Memory 8.1 GB", {300, 200}, &panel);
    const QImage image = chip.grab().toImage();
    QDir().mkpath(QStringLiteral(RUMO_BINARY_DIR "/pictures/card"));
    image.save(QStringLiteral(RUMO_BINARY_DIR "/pictures/card/chip-light.png"));
    const QColor fill = PanelStyle::chipColor.resolved();
    // Three pixels from the right edge lies in the 8-point margin beside the text, so this is the
    // plain fill.
    EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() / 2).rgb(), fill.rgb());
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // the rounded corner
    bool inked = false;
    for (int x = 8; x < image.width() - 8 && !inked; ++x) {
        for (int y = 4; y < 16; ++y) {
            inked = inked || image.pixelColor(x, y).lightness() > 200;
        }
    }
    EXPECT_TRUE(inked); // light text on the dark chip

    // Without a compositor the corners are cut out of the window instead.
    chip.dismiss();
    Compositor::install(std::make_unique<FixedCompositor>(false));
    chip.show("Memory 8.1 GB", {300, 200}, &panel);
    EXPECT_FALSE(chip.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(chip.mask().contains(QPoint(6, 6)));
    // The chip now paints its fill right into the corner; only the mask rounds it.
    EXPECT_EQ(chip.grab().toImage().pixelColor(0, 0).rgb(), fill.rgb());
    Compositor::install(nullptr);
}

} // namespace
} // namespace rumo::ui
