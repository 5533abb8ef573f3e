/*
 * Checks how a panel style turns paints into colours. A paint resolves through the style's palette
 * to a DynamicColor, which holds a light and a dark value and picks one when resolved() is called.
 * The plain tests cover channel mixing, core groups, palettes, fading, alpha conversion and
 * equality without touching shared state. The fixture tests switch the shared Appearance to see
 * that colours already handed out follow it and that its signal fires on real changes.
 */
#include "RumoUI/Theme/PanelStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rumo;
using namespace rumo::ui;

namespace {

// Installs a fixed appearance for one test and puts a fresh light one back afterwards.
class PanelStyleUnderAppearance : public testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<FixedAppearance>(ColorScheme::light);
        appearance = source.get();
        Appearance::shared().setSource(std::move(source));
    }
    void TearDown() override { Appearance::shared().setSource(std::make_unique<FixedAppearance>()); }

    // Owned by Appearance::shared() and valid until another source is installed, so a test that
    // swaps sources must stop using it from there.
    FixedAppearance* appearance = nullptr;
};

// Builds expected colours through the same ColorValue conversion as the style, so alphas such as
// 0.97 are rounded alike and QColor's exact comparison holds.
QColor rgb(std::uint32_t value, double alpha = 1) {
    return ColorValue{value, alpha}.qColor();
}

} // namespace

TEST(PanelStyle, MixRoundsEachChannelHalfAwayFromZero) {
    struct Case {
        std::uint32_t a, b;
        double t;
        std::uint32_t mixed;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each channel is a + (b - a) * t, rounded and then held to 0 to 255. In the third case red
    // goes from 31 to 11, giving 21 (0x15), green from 95 to 143, giving 119 (0x77), and blue from
    // 224 to 126, giving 175 (0xAF). With t = 3, red is 16 + 3 * 16 = 64 (0x40), green falls to
    // -510 and stops at 0, and blue reaches 765 and stops at 255.
    for (Case c : {
             Case{0x000000, 0xFFFFFF, 0.5, 0x808080}, // 127.5 rounds up
             Case{0x000000, 0x030303, 0.5, 0x020202}, // 1.5 rounds up
             Case{0x1F5FE0, 0x0B8F7E, 0.5, 0x1577AF}, // channels move in both directions
             Case{0x1F5FE0, 0x0B8F7E, 0, 0x1F5FE0}, Case{0x1F5FE0, 0x0B8F7E, 1, 0x0B8F7E},
             Case{0x102030, 0x405060, nan, 0x102030}, // not a number counts as 0
             Case{0x10FF00, 0x2000FF, 3, 0x4000FF},   // beyond the ends each channel stops at 0 or 255
             Case{0x10FF00, 0x10FF00, inf, 0x10FF00}, // an equal pair is not turned into nonsense
             Case{0xAA000000, 0xBB000000, 0.5, 0},    // bits above blue's 24 are no colour
         }) {
        EXPECT_EQ(PanelStyle::mix(c.a, c.b, c.t), c.mixed) << std::hex << c.a << " " << c.b << " " << c.t;
    }
}

TEST(PanelStyle, CoreGroupsRunFromPerformanceToEfficiency) {
    PanelStyle sea;
    const auto& table = PanelStyle::colors(PaletteID::sea);
    DynamicColor performance = PanelStyle::dynamic(table.performance.light, table.performance.dark);
    DynamicColor efficiency = PanelStyle::dynamic(table.efficiency.light, table.efficiency.dark);

    EXPECT_EQ(sea.coreColor(0, 1), performance);
    EXPECT_EQ(sea.coreColor(5, 1), performance); // one group: no mixing at all
    // A count of zero must not divide by count - 1 or pick a group that does not exist; it gives
    // the performance colour.
    EXPECT_EQ(sea.coreColor(0, 0), performance);
    // Indices outside the groups are held to the nearest end: -1 acts as 0, and 7 of 3 as 2.
    EXPECT_EQ(sea.coreColor(-1, 3), performance);
    EXPECT_EQ(sea.coreColor(7, 3), efficiency);
    // The middle of three groups lies at 1 / (3 - 1) = 0.5. Light and dark are mixed separately,
    // and the light result is the halfway value from the mixing test.
    EXPECT_EQ(sea.coreColor(1, 3), PanelStyle::dynamic(0x1577AF, 0x50B6DE));
    EXPECT_EQ(sea.color(Paint::core(1, 3)), sea.coreColor(1, 3));

    PanelStyle warm{.palette = PaletteID::warm};
    EXPECT_EQ(warm.coreColor(2, 3), PanelStyle::dynamic(0xB9770A, 0xFFC857));
}

TEST(PanelStyle, PaintsResolveToTheirColours) {
    PanelStyle graphite{.palette = PaletteID::graphite};
    // These seven are compared with the shared constants although the palette is graphite, so a
    // palette must not alter them.
    EXPECT_EQ(graphite.color(Paint::ink), PanelStyle::inkColor);
    EXPECT_EQ(graphite.color(Paint::secondary), PanelStyle::secondaryColor);
    EXPECT_EQ(graphite.color(Paint::track), PanelStyle::trackColor);
    EXPECT_EQ(graphite.color(Paint::badge), PanelStyle::badgeColor);
    EXPECT_EQ(graphite.color(Paint::normal), PanelStyle::normalColor);
    EXPECT_EQ(graphite.color(Paint::warning), PanelStyle::warningColor);
    EXPECT_EQ(graphite.color(Paint::critical), PanelStyle::criticalColor);
    // Performance, efficiency and gpu do depend on the palette; the last line shows the default
    // style giving another gpu colour.
    EXPECT_EQ(graphite.color(Paint::performance), PanelStyle::dynamic(0x1F2937, 0xF3F4F6));
    EXPECT_EQ(graphite.color(Paint::efficiency), PanelStyle::dynamic(0x6B7280, 0x9AA1AD));
    EXPECT_EQ(graphite.color(Paint::gpu), PanelStyle::dynamic(0x8A6D2F, 0xC9B98F));
    EXPECT_EQ(PanelStyle{}.color(Paint::gpu), PanelStyle::dynamic(0x7A4FD6, 0xB294FF));
}

TEST(PanelStyle, FadingReplacesTheAlphaInsteadOfMultiplyingIt) {
    PanelStyle style;
    // Multiplying would leave ink at 0.45 * 0.45 = 0.2025 after two fades.
    DynamicColor twice = style.color(Paint::faded(Paint::faded(Paint::ink)));
    EXPECT_EQ(twice, PanelStyle::dynamic(0x111827, 0xF3F4F6, 0.45, 0.45));
    // A paint with different alphas per appearance ends at 0.45 in both.
    EXPECT_EQ(style.color(Paint::faded(Paint::track)), PanelStyle::dynamic(0x111827, 0xFFFFFF, 0.45, 0.45));
    // Fading wraps a core paint too, and the index and count inside it still choose the colour.
    EXPECT_EQ(style.color(Paint::faded(Paint::core(2, 3))), style.coreColor(2, 3).withAlpha(0.45));
}

TEST(PanelStyle, ValuesBecomeSRGBChannelsAndAlpha) {
    QColor ink = PanelStyle::inkColor.resolved(ColorScheme::light);
    EXPECT_EQ(ink.rgb(), qRgb(0x11, 0x18, 0x27));
    EXPECT_EQ(ink.alpha(), 255);
    QColor track = PanelStyle::trackColor.resolved(ColorScheme::dark);
    EXPECT_EQ(track.rgb(), qRgb(0xFF, 0xFF, 0xFF));
    // QColor keeps alpha in 16 bits, in steps of about 0.000015, so 0.13 does not come back
    // exactly; the tolerance allows for that.
    EXPECT_NEAR(track.alphaF(), 0.13, 1e-4);
    EXPECT_NEAR(PanelStyle::coreTrackColor.resolved(ColorScheme::light).alphaF(), 0.065, 1e-4);
    // Out-of-range alphas clamp rather than making an invalid colour.
    EXPECT_EQ(rgb(0x123456, 7).alpha(), 255);
    EXPECT_EQ(rgb(0x123456, -1).alpha(), 0);
    // Not a number fails every range comparison, so plain clamping would let it through; it has to
    // end as fully transparent.
    EXPECT_EQ(rgb(0x123456, std::numeric_limits<double>::quiet_NaN()).alpha(), 0);
    EXPECT_TRUE(rgb(0x123456, 7).isValid());
}

TEST(PanelStyle, StylesAreEqualOnlyWhenEveryFieldIs) {
    // Spells out the defaults in declaration order. Each line below changes one field, so a
    // comparison that skipped it would fail there.
    EXPECT_EQ(PanelStyle{}, (PanelStyle{1, PaletteID::sea, true, 1}));
    EXPECT_NE(PanelStyle{}, PanelStyle{.interval = 2});
    EXPECT_NE(PanelStyle{}, PanelStyle{.scale = 2});
    EXPECT_NE(PanelStyle{}, PanelStyle{.palette = PaletteID::warm});
    EXPECT_NE(PanelStyle{}, PanelStyle{.motion = false});
}

TEST_F(PanelStyleUnderAppearance, KeptColoursFollowTheAppearanceWithoutResolvingAgain) {
    PanelStyle style{.palette = PaletteID::warm};
    // The colours are fetched once, before any switch. Everything below calls resolved() on these
    // same copies, so they must hold both values and not the one current now.
    DynamicColor ink = style.color(Paint::ink);
    DynamicColor core = style.color(Paint::core(0, 2));
    DynamicColor card = PanelStyle::cardColor;

    EXPECT_EQ(ink.resolved(), rgb(0x111827));
    EXPECT_EQ(core.resolved(), rgb(0xDC4A2B));
    EXPECT_EQ(card.resolved(), rgb(0xFFFFFF, 0.97));
    appearance->set(ColorScheme::dark);
    EXPECT_EQ(ink.resolved(), rgb(0xF3F4F6));
    EXPECT_EQ(core.resolved(), rgb(0xFF8468));
    EXPECT_EQ(card.resolved(), rgb(0x2C2F3A, 0.96));
    // Going back shows that the dark value was not kept from the earlier call.
    appearance->set(ColorScheme::light);
    EXPECT_EQ(ink.resolved(), rgb(0x111827));
}

TEST_F(PanelStyleUnderAppearance, SaysChangedOnlyWhenTheSchemeMoves) {
    std::vector<ColorScheme> seen;
    // Declared after seen and so destroyed before it, which cuts the connection before TearDown
    // installs another source. Otherwise a signal from there could write to a vector that is gone.
    QObject context;
    QObject::connect(&Appearance::shared(), &Appearance::changed, &context,
                     [&](ColorScheme scheme) { seen.push_back(scheme); });
    appearance->set(ColorScheme::light);
    appearance->set(ColorScheme::dark);
    appearance->set(ColorScheme::dark);
    Appearance::shared().setSource(std::make_unique<FixedAppearance>(ColorScheme::dark));
    Appearance::shared().setSource(std::make_unique<FixedAppearance>(ColorScheme::light));
    // Setting light on light, dark on dark, and installing a source that is also dark are silent.
    // That leaves the first switch to dark and the final light source, so a new source counts by
    // its scheme and not by being new.
    EXPECT_EQ(seen, (std::vector{ColorScheme::dark, ColorScheme::light}));
    EXPECT_EQ(Appearance::current(), ColorScheme::light);
}
