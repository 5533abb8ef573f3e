// The core bars under a manual media clock: the column layout on the device pixel grid, the fill and tick
// positions (y down: fuller bars reach higher), the staggered follows, when the columns re-lay instead,
// the highlight, the colours, and a render of a bar.
#include "RumoUI/Layers/LayerPicture.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Layers/Renderer.h"
#include "RumoUI/Panel/CoreBarsView.h"
#include "RumoUI/Panel/Follow.h"
#include "RumoUI/Theme/Appearance.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace rumo;
using namespace rumo::ui;

namespace {

CoreSample core(int group, double usage, std::optional<double> mhz = std::nullopt,
                std::optional<double> maxMHz = std::nullopt) {
    static int id = 0;
    Reading<double> frequency =
        mhz ? Reading<double>::of(*mhz) : Reading<double>::unavailable("no reading yet");
    return {id++, group, CoreTier::unknown, 1, usage, frequency, maxMHz};
}

// Four bars: two of group 0, two of group 1, in 60 × 40 points with gap 4 and group gap 6.
BarsItem bars(std::vector<CoreSample> cores, Rect rect = {0, 0, 60, 40}) {
    return {rect, std::move(cores), true, 4, 6, std::nullopt};
}

std::vector<CoreSample> four(double usage = 0.5) {
    return {core(0, usage, 1000, 3000), core(0, usage, 1500, 3000), core(1, usage, 2000, 3000),
            core(1, usage, 3000, 3000)};
}

class Bars : public ::testing::Test {
protected:
    ManualMediaClock clock{50};
    ScopedMediaClock use{clock};
    CoreBarsView view;
    PanelStyle style{1, PaletteID::sea, true, 1};

    void SetUp() override { Appearance::shared().setSource(std::make_unique<FixedAppearance>()); }

    const CoreBarsView::Column& column(std::size_t i) const { return view.columns()[i]; }
    // The top edge of the visible fill at time t, from the track's top (the track clips the rest).
    double fillTop(std::size_t i, double t) const {
        return presentation(*column(i).fill, t).position.y - column(i).track->bounds().height / 2;
    }
};

} // namespace

TEST_F(Bars, ColumnsSnapToTheDevicePixelGridAtScaleTwo) {
    view.update(bars(four()), style); // bars 9.5 wide at 0, 13.5, 33.5, 47.0 ... from the shared placement
    ASSERT_EQ(view.columns().size(), 4u);
    for (const auto& c : view.columns()) {
        EXPECT_EQ(c.track->superlayer(), view.layer().get());
        EXPECT_TRUE(c.track->masksToBounds());
        ASSERT_EQ(c.track->sublayers().size(), 2u);
        EXPECT_EQ(c.track->sublayers()[0], c.fill);
        EXPECT_EQ(c.track->sublayers()[1], c.tick);
        Rect f = c.track->frame();
        for (double edge : {f.x, f.width}) {
            EXPECT_DOUBLE_EQ(edge * 2, std::round(edge * 2)) << edge; // whole device pixels
        }
        EXPECT_EQ(f.y, 0);
        EXPECT_EQ(f.height, 40);
        EXPECT_DOUBLE_EQ(c.track->cornerRadius(), f.width / 2);
        EXPECT_DOUBLE_EQ(c.fill->cornerRadius(), f.width / 2);
        EXPECT_EQ(c.fill->bounds(), Rect(0, 0, f.width, 40));
        double inset = 0.5 * std::round(0.2 * f.width / 0.5);
        EXPECT_EQ(c.tick->bounds(), Rect(0, 0, f.width - 2 * inset, 1.5));
        EXPECT_DOUBLE_EQ(c.tick->cornerRadius(), 0.75);
    }
    // (60 − 3 × 4 − 10) / 4 = 9.5 wide; the group split after the second bar.
    EXPECT_EQ(column(0).track->frame(), Rect(0, 0, 9.5, 40));
    EXPECT_EQ(column(1).track->frame(), Rect(13.5, 0, 9.5, 40));
    EXPECT_EQ(column(2).track->frame(), Rect(37, 0, 9.5, 40));
    EXPECT_EQ(column(3).track->frame(), Rect(50.5, 0, 9.5, 40));
}

TEST_F(Bars, AFullerBarReachesHigherAndAnIdleOneKeepsAStub) {
    struct Case {
        double usage, top;
    };
    // The stub is min(4 × scale, bar width) = 4; a bar can never be fuller than its track.
    for (auto [usage, top] : {Case{0, 36}, Case{0.05, 36}, Case{0.25, 30}, Case{0.5, 20}, Case{1, 0},
                              Case{1.5, 0}, Case{std::nan(""), 36}}) {
        PanelStyle still = style;
        still.motion = false;
        view.update(bars({core(0, usage)}), still);
        EXPECT_DOUBLE_EQ(fillTop(0, 50), top) << usage;
        EXPECT_DOUBLE_EQ(column(0).fill->position().x, column(0).track->bounds().width / 2);
    }
    view.update(bars({core(0, 0)}, {0, 0, 3, 40}), style); // a bar narrower than the stub: as high as wide
    EXPECT_DOUBLE_EQ(fillTop(0, 50), 37);
}

TEST_F(Bars, TicksMarkTheFrequencyFromTheBottomAndHideWithoutOne) {
    view.update(bars({core(0, 0.5, 0, 3000), core(0, 0.5, 3000, 3000), core(1, 0.5, 1500), core(1, 0.5)}),
                style);
    double th = 1.5;
    EXPECT_DOUBLE_EQ(column(0).tick->position().y, 40 - th / 2); // the lowest at the bottom
    EXPECT_DOUBLE_EQ(column(1).tick->position().y, th / 2);      // the maximum at the top
    EXPECT_FALSE(column(0).tick->isHidden());
    EXPECT_TRUE(column(2).tick->isHidden()); // no maximum
    EXPECT_TRUE(column(3).tick->isHidden()); // no frequency

    BarsItem noFrequency = bars(four());
    noFrequency.showsFrequency = false;
    view.update(noFrequency, style);
    EXPECT_TRUE(column(0).tick->isHidden());
}

TEST_F(Bars, NewValuesFollowStaggeredFromTheFirstBarToTheLast) {
    view.update(bars(four(0.2)), style);
    clock.set(51);
    view.update(bars(four(0.7)), style);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& fill = column(i).fill->animations();
        ASSERT_EQ(fill.size(), 1u) << i;
        EXPECT_TRUE(fill[0].key.empty());
        EXPECT_EQ(fill[0].animation.keyPath, KeyPath::positionY);
        EXPECT_DOUBLE_EQ(fill[0].begin, 51 + 0.018 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(fill[0].animation.duration, 8.0 / 3);
    }
    // The last bar still shows its old value when the first has begun to move (it fills backwards).
    double t = 51.03;
    EXPECT_LT(fillTop(0, t), 40 - 0.2 * 40);
    EXPECT_DOUBLE_EQ(fillTop(3, t), 40 - 0.2 * 40);
    EXPECT_NEAR(fillTop(3, 51 + 0.054 + 8.0 / 3), 40 - 0.7 * 40, 1e-9);

    // Ticks follow with the same delay; equal frequencies add nothing.
    auto cores = four(0.7);
    cores[2].frequencyMHz = Reading<double>::of(1000);
    view.update(bars(cores), style);
    ASSERT_EQ(column(2).tick->animations().size(), 1u);
    EXPECT_DOUBLE_EQ(column(2).tick->animations()[0].begin, 51 + 0.036);
    EXPECT_TRUE(column(0).tick->animations().empty());
}

TEST_F(Bars, SmallMovesMotionOffAndReturningTicksSetValuesAtOnce) {
    view.update(bars(four(0.5)), style);
    view.update(bars(four(0.505)), style); // 0.2 points
    EXPECT_TRUE(column(0).fill->animations().empty());

    PanelStyle still = style;
    still.motion = false;
    view.update(bars(four(0.9)), still);
    EXPECT_TRUE(column(0).fill->animations().empty());

    auto cores = four(0.9);
    cores[0].maxFrequencyMHz = std::nullopt;
    view.update(bars(cores), style);
    EXPECT_TRUE(column(0).tick->isHidden());
    cores[0].maxFrequencyMHz = 3000;
    cores[0].frequencyMHz = Reading<double>::of(3000);
    view.update(bars(cores), style);
    EXPECT_FALSE(column(0).tick->isHidden());
    EXPECT_TRUE(column(0).tick->animations().empty()); // placed, not moved
}

TEST_F(Bars, AMoveKeepsTheColumnsAndANewSizeReLaysThemWithoutAnimation) {
    view.update(bars(four(0.2)), style);
    auto first = column(0).track;
    view.update(bars(four(0.8), {30, 5, 60, 40}), style); // moved, same size
    EXPECT_EQ(column(0).track, first);
    EXPECT_EQ(column(0).fill->animations().size(), 1u);

    view.update(bars(four(0.3), {30, 5, 60, 50}), style); // taller: laid out again, values jump
    EXPECT_EQ(column(0).track, first);
    for (const auto& c : view.columns()) {
        EXPECT_TRUE(c.fill->animations().empty());
        EXPECT_TRUE(c.tick->animations().empty());
        EXPECT_EQ(c.track->frame().height, 50);
    }
    EXPECT_DOUBLE_EQ(fillTop(0, 50), 50 - 0.3 * 50);

    PanelStyle bigger = style;
    bigger.scale = 2;
    view.update(bars(four(0.6), {30, 5, 60, 50}), bigger); // a new scale too
    EXPECT_TRUE(column(0).fill->animations().empty());
    EXPECT_DOUBLE_EQ(column(0).tick->bounds().height, 3);
}

TEST_F(Bars, ANewBackingScaleReLaysOnItsPixelGrid) {
    view.update(bars(four(0.2), {0, 0, 60.8, 40}), style); // 9.7 wide: 9.5 on the half-point grid
    EXPECT_EQ(column(0).track->frame().width, 9.5);
    view.update(bars(four(0.8), {0, 0, 60.8, 40}), style);
    view.setBackingScale(4);
    EXPECT_EQ(column(0).track->frame().width, 9.75);
    EXPECT_TRUE(column(0).fill->animations().empty());
    EXPECT_DOUBLE_EQ(fillTop(0, 50), 40 - 0.8 * 40);
}

TEST_F(Bars, HighlightDimsTheOtherColumnsOnceAndUnhighlightRestoresThem) {
    view.update(bars(four()), style);
    view.highlight(2);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(column(i).track->opacity(), i == 2 ? 1 : 0.35) << i;
    }
    const Animation* fade = column(0).track->animation("opacity");
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->duration, 0.15);
    EXPECT_EQ(column(2).track->animation("opacity"), nullptr); // it stays at 1

    clock.advance(0.05);
    view.highlight(2); // again: nothing, the running fade goes on from where it began
    EXPECT_DOUBLE_EQ(column(0).track->animations()[0].begin, 50);

    view.highlight(std::nullopt);
    for (const auto& c : view.columns()) {
        EXPECT_DOUBLE_EQ(c.track->opacity(), 1);
    }

    PanelStyle still = style;
    still.motion = false;
    view.update(bars(four()), still);
    column(1).track->removeAllAnimations();
    view.highlight(0);
    EXPECT_TRUE(column(1).track->animations().empty());
    EXPECT_DOUBLE_EQ(column(1).track->opacity(), 0.35);
}

TEST_F(Bars, RebuiltColumnsTakeTheCurrentHighlightAtOnce) {
    view.update(bars(four()), style);
    view.highlight(1);
    auto cores = four();
    cores.push_back(core(1, 0.5));
    view.update(bars(cores), style); // the pointer still rests on bar 1
    ASSERT_EQ(view.columns().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(column(i).track->opacity(), i == 1 ? 1 : 0.35) << i;
        EXPECT_TRUE(column(i).track->animations().empty()) << i;
    }
    EXPECT_EQ(view.layer()->sublayers().size(), 5u);
}

TEST_F(Bars, BarsTakeTheItemsPaintOrTheirGroupsColour) {
    view.update(bars({core(0, 0.5), core(1, 0.5), core(2, 0.5)}), style);
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(column(g).fill->backgroundColor(), style.coreColor(g, 3).resolved()) << g;
        EXPECT_EQ(column(g).track->backgroundColor(), PanelStyle::coreTrackColor.resolved());
        EXPECT_EQ(column(g).tick->backgroundColor(), PanelStyle::inkColor.withAlpha(0.8).resolved());
    }
    BarsItem gpu = bars({core(0, 0.5, 500, 1000)});
    gpu.paint = Paint::gpu;
    view.update(gpu, style);
    EXPECT_EQ(column(0).fill->backgroundColor(), style.color(Paint::gpu).resolved());

    PanelStyle warm = style;
    warm.palette = PaletteID::warm;
    view.update(gpu, warm);
    EXPECT_EQ(column(0).fill->backgroundColor(), warm.color(Paint::gpu).resolved());

    auto dark = std::make_unique<FixedAppearance>();
    FixedAppearance* source = dark.get();
    Appearance::shared().setSource(std::move(dark));
    source->set(ColorScheme::dark);
    EXPECT_EQ(column(0).fill->backgroundColor(), warm.color(Paint::gpu).resolved(ColorScheme::dark));
}

TEST_F(Bars, ARenderFillsFromTheBottom) {
    PanelStyle still = style;
    still.motion = false;
    view.update(bars({core(0, 0.25, 3000, 3000)}, {0, 0, 10, 40}), still);
    QImage image(20, 80, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        Renderer::render(painter, *view.layer(), 50);
    }
    QColor fill = style.coreColor(0, 1).resolved();
    auto at = [&](double x, double y) {
        return image.pixelColor(static_cast<int>(2 * x), static_cast<int>(2 * y));
    };
    EXPECT_EQ(at(5, 35).rgb(), fill.rgb()); // inside the lower quarter
    EXPECT_EQ(at(5, 35).alpha(), 255);
    QColor track = at(5, 20); // above it only the faint track
    EXPECT_GT(track.alpha(), 0);
    EXPECT_LT(track.alpha(), 40);
    EXPECT_GT(at(5, 0.5).alpha(), 150); // the tick at the top (the maximum frequency)

    // A row of twelve for people to look at: eight of group 0, four of group 1, on white.
    std::vector<CoreSample> cores;
    for (int i = 0; i < 12; ++i) {
        cores.push_back(core(i < 8 ? 0 : 1, std::fmod(0.13 * (i + 1) * 7, 1.0), 600 + 250.0 * i, 3500));
    }
    view.update(bars(cores, {0, 0, 150, 48}), still);
    test::saveLayerPicture(*view.layer(), 160, 56, 5, 4, 50, QStringLiteral("panel-bars"));
}
