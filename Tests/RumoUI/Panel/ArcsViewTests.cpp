// The rings under a manual media clock: when they follow, what they show at begin, middle and end, when
// they jump instead, their colours, and what a render of one looks like.
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Layers/Renderer.h"
#include "RumoUI/Panel/ArcsView.h"
#include "RumoUI/Panel/Follow.h"
#include "RumoUI/Theme/Appearance.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace rumo::ui;

namespace {

// Fixture for one ArcsView on a clock that stands at 100 until a test sets it, so every follow's
// begin and end are exact numbers. The scoped clock refers to the manual one and must be declared
// after it.
class Rings : public testing::Test {
protected:
    ManualMediaClock clock{100};
    ScopedMediaClock use{clock};
    ArcsView view;
    // Scale 2, motion on, an interval of 1. The stroke is 2.2 points wide per unit of scale, hence
    // 4.4 here and 6.6 at scale 3.
    PanelStyle style{2, rumo::PaletteID::sea, true, 1};

    // The appearance is shared by the whole process. A new source per test keeps the dark scheme
    // set by the recolour test from reaching the next one.
    void SetUp() override { Appearance::shared().setSource(std::make_unique<FixedAppearance>()); }

    // The default rectangle stays the same between calls, so two updates in a row differ only in
    // their value and can follow instead of jumping.
    static std::vector<ArcItem> one(double fraction, Rect rect = {10, 10, 40, 40}) {
        return {{rect, fraction, Paint::performance}};
    }
    // What the ring shows at time t, running animations included. The layer's own strokeEnd()
    // gives the model value, which is already the target.
    double shown(double t, std::size_t i = 0) const { return presentation(*view.rings()[i], t).strokeEnd; }
};

} // namespace

TEST_F(Rings, FirstItemsLayTheRingsOutAtOnce) {
    view.update({{{10, 10, 40, 40}, 0.5, Paint::performance}, {{60, 10, 20, 20}, 0.25, Paint::gpu}}, style);
    ASSERT_EQ(view.rings().size(), 2u);
    const ShapeLayer& ring = *view.rings()[0];
    EXPECT_EQ(ring.superlayer(), view.layer().get());
    EXPECT_EQ(ring.frame(), Rect(10, 10, 40, 40));
    EXPECT_DOUBLE_EQ(ring.lineWidth(), 4.4);
    EXPECT_EQ(ring.lineCap(), Qt::RoundCap);
    ASSERT_TRUE(ring.arc());
    // The centre is in the ring's own coordinates: half of 40 by 40, whatever the frame's origin.
    EXPECT_EQ(ring.arc()->centre, Point(20, 20));
    // The radius runs along the stroke's middle: 17.8, plus half the width, 2.2, makes 20, so the
    // outer edge just touches the frame.
    EXPECT_DOUBLE_EQ(ring.arc()->radius, (40 - 4.4) / 2);
    EXPECT_DOUBLE_EQ(ring.arc()->startAngle, -std::numbers::pi / 2); // the top
    EXPECT_DOUBLE_EQ(ring.strokeEnd(), 0.5);
    EXPECT_TRUE(ring.animations().empty());
    EXPECT_EQ(ring.strokeColor(), style.color(Paint::performance).resolved());
    EXPECT_EQ(view.rings()[1]->strokeColor(), style.color(Paint::gpu).resolved());
}

TEST_F(Rings, ANewValueFollowsWithOneUnkeyedAdditiveKeyframeAnimation) {
    view.update(one(0.5), style);
    view.update(one(0.6), style);
    const ShapeLayer& ring = *view.rings()[0];
    ASSERT_EQ(ring.animations().size(), 1u);
    const Layer::Running& running = ring.animations()[0];
    // Without a key, a later follow joins this one instead of replacing it.
    EXPECT_TRUE(running.key.empty());
    EXPECT_TRUE(running.animation.additive);
    EXPECT_EQ(running.animation.keyPath, KeyPath::strokeEnd);
    const auto& values = std::get<Animation::Keyframes>(running.animation.motion).values;
    // The keyframes are offsets from the new model value: old minus new, 0.5 - 0.6 = -0.1, running
    // to 0. The end therefore leaves no step when the animation is gone.
    EXPECT_NEAR(values.front().number(), -0.1, 1e-12);
    EXPECT_EQ(values.back().number(), 0);
    EXPECT_DOUBLE_EQ(ring.strokeEnd(), 0.6); // the model jumps; the animation shows the way

    double end = 100 + 8.0 / 3;
    EXPECT_NEAR(shown(100), 0.5, 1e-12);
    // Half of the 8/3 seconds falls on index 16 of the remaining shares; the check after it means
    // that less than a tenth of the change is left by then.
    EXPECT_NEAR(shown(100 + 4.0 / 3), 0.6 - 0.1 * Follow::remaining()[16], 1e-9); // the 17th value
    EXPECT_GT(shown(100 + 4.0 / 3), 0.59);
    EXPECT_NEAR(shown(end - 1e-6), 0.6, 1e-6);
    EXPECT_DOUBLE_EQ(shown(end), 0.6);
}

TEST_F(Rings, FollowsThatOverlapAtOneSecondAddUpContinuously) {
    view.update(one(0.2), style);
    view.update(one(0.8), style);
    clock.set(101);
    // Must be read before the next update, which moves the model value to 0.4 at once.
    double before = shown(101 - 1e-6);
    view.update(one(0.4), style); // the first is still running: the second comes on top
    ASSERT_EQ(view.rings()[0]->animations().size(), 2u);
    // The model drops by 0.4 while the second follow starts at +0.4, and the first goes on adding
    // its own rest, so the sum does not move at 101.
    EXPECT_NEAR(shown(101), before, 1e-5);
    double last = shown(101);
    for (double t = 101; t < 104; t += 0.01) { // no jumps on the way
        EXPECT_NEAR(shown(t), last, 0.02) << t;
        last = shown(t);
    }
    // The second follow began at 101 and ends last; the first is over at 100 + 8/3.
    EXPECT_DOUBLE_EQ(shown(101 + 8.0 / 3), 0.4);
}

TEST_F(Rings, AFollowLastsAsLongAsTheStylesIntervalAsks) {
    for (double interval : {0.5, 2.0}) {
        SCOPED_TRACE(interval);
        ArcsView rings;
        PanelStyle paced = style;
        paced.interval = interval;
        rings.update(one(0.2), paced);
        rings.update(one(0.8), paced);
        const ShapeLayer& ring = *rings.rings()[0];
        ASSERT_EQ(ring.animations().size(), 1u);
        double end = 100 + Follow::duration(interval);
        EXPECT_DOUBLE_EQ(ring.animations()[0].animation.duration, Follow::duration(interval));
        EXPECT_LT(presentation(ring, end - 0.1).strokeEnd, 0.8 - 1e-6); // still on its way
        EXPECT_DOUBLE_EQ(presentation(ring, end).strokeEnd, 0.8);
    }
}

TEST_F(Rings, SmallChangesAndMotionOffSetTheValueAtOnce) {
    view.update(one(0.5), style);
    view.update(one(0.502), style); // 0.002 is within the threshold
    EXPECT_TRUE(view.rings()[0]->animations().empty());
    EXPECT_DOUBLE_EQ(view.rings()[0]->strokeEnd(), 0.502);

    PanelStyle still = style;
    still.motion = false;
    view.update(one(0.9), still);
    EXPECT_TRUE(view.rings()[0]->animations().empty());
    EXPECT_DOUBLE_EQ(shown(100), 0.9);
}

TEST_F(Rings, FractionsAreLimitedToAWholeRing) {
    struct Case {
        double fraction, end;
    };
    // Follows may be running from one case to the next, but strokeEnd() reads the model value,
    // which they do not touch. NaN counts as an empty ring.
    for (auto [fraction, end] : {Case{1.3, 1}, Case{-0.2, 0}, Case{std::nan(""), 0}, Case{0.75, 0.75}}) {
        view.update(one(fraction), style);
        EXPECT_DOUBLE_EQ(view.rings()[0]->strokeEnd(), end) << fraction;
    }
}

TEST_F(Rings, ANewGeometryJumpsToTheValueAndCutsRunningFollows) {
    view.update(one(0.2), style);
    view.update(one(0.8), style);
    ASSERT_FALSE(view.rings()[0]->animations().empty());

    view.update(one(0.5, {12, 10, 40, 40}), style); // moved
    EXPECT_TRUE(view.rings()[0]->animations().empty());
    EXPECT_DOUBLE_EQ(shown(100), 0.5);

    PanelStyle bigger = style;
    bigger.scale = 3;
    // The value changes by 0.4, far past the threshold, yet the new line width alone makes it
    // jump.
    view.update(one(0.1, {12, 10, 40, 40}), bigger);
    EXPECT_TRUE(view.rings()[0]->animations().empty());
    EXPECT_DOUBLE_EQ(view.rings()[0]->lineWidth(), 6.6);

    // Kept from before the update, to show that the old layer is replaced and detached, not
    // reused.
    auto first = view.rings()[0];
    view.update({one(0.1)[0], one(0.3, {60, 0, 20, 20})[0]}, bigger); // another count: new layers
    ASSERT_EQ(view.rings().size(), 2u);
    EXPECT_NE(view.rings()[0], first);
    EXPECT_EQ(first->superlayer(), nullptr);
    EXPECT_EQ(view.layer()->sublayers().size(), 2u);
}

TEST_F(Rings, RecolourOnAPaletteChangeAndWhenTheAppearanceSwitches) {
    view.update(one(0.5), style);
    PanelStyle warm = style;
    warm.palette = rumo::PaletteID::warm;
    view.update(one(0.5), warm);
    EXPECT_EQ(view.rings()[0]->strokeColor(), warm.color(Paint::performance).resolved(ColorScheme::light));

    auto dark = std::make_unique<FixedAppearance>(ColorScheme::light);
    // The view's source is handed over on the next line, so this plain pointer is the way to
    // switch it later.
    FixedAppearance* source = dark.get();
    Appearance::shared().setSource(std::move(dark));
    // No update follows: the switch itself must recolour the ring.
    source->set(ColorScheme::dark);
    EXPECT_EQ(view.rings()[0]->strokeColor(), warm.color(Paint::performance).resolved(ColorScheme::dark));
    EXPECT_TRUE(view.rings()[0]->animations().empty()); // a recolour never animates
}

TEST_F(Rings, ARenderShowsTheColourInsideTheSweepOnlyAndNothingAtZero) {
    // A quarter ring from the top, clockwise: the right side at 3 o'clock is inked, the left is not.
    view.update(one(0.3, {0, 0, 40, 40}), style);
    // 80 pixels at ratio 2 are 40 points, exactly the ring's frame.
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    auto render = [&](double t) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        Renderer::render(painter, *view.layer(), t);
    };
    render(100);
    double r = (40 - 4.4) / 2;
    // For example 90 degrees gives x = 2 * (20 + 17.8) = 75.6, pixel 75. The cosine is subtracted
    // because y grows downwards.
    auto at = [&](double angle) { // degrees clockwise from the top, on the stroke's middle
        double a = angle * std::numbers::pi / 180;
        return image.pixelColor(static_cast<int>(2 * (20 + r * std::sin(a))),
                                static_cast<int>(2 * (20 - r * std::cos(a))));
    };
    QColor ink = style.color(Paint::performance).resolved();
    EXPECT_EQ(at(45).rgb(), ink.rgb());
    EXPECT_EQ(at(45).alpha(), 255);
    // The sweep is 0.3 * 360 = 108 degrees and the round cap adds about 7, so 90 is inside while
    // 200 and 300 are well clear of both ends.
    EXPECT_EQ(at(90).alpha(), 255);
    EXPECT_EQ(at(200).alpha(), 0);
    EXPECT_EQ(at(300).alpha(), 0);
    EXPECT_EQ(image.pixelColor(40, 40).alpha(), 0); // the middle

    QImage sheet(image.size(), image.format());
    sheet.setDevicePixelRatio(2);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        painter.drawImage(0, 0, image);
    }
    QDir().mkpath(QStringLiteral(RUMO_BINARY_DIR "/pictures"));
    sheet.save(QStringLiteral(RUMO_BINARY_DIR "/pictures/panel-ring.png"));

    view.update(one(0, {0, 0, 40, 40}), style); // no round cap's dot at the top, once it has come down
    // Going from 0.3 to 0 is a follow too, begun at 100, so the ring is empty only after its full
    // duration.
    render(100 + Follow::duration(1));
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            ASSERT_EQ(image.pixelColor(x, y).alpha(), 0) << x << "," << y;
        }
    }
}
