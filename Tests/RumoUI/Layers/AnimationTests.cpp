// Animation values and how a layer's animations compose, under a manual media clock.
#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Presentation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace rumo::ui;

namespace {

// The member order matters: the scoped clock refers to the manual one, so it is made after it and
// destroyed before it, and the layer lives entirely inside that scope.
class LayerAnimation : public testing::Test {
protected:
    ManualMediaClock clock{100};
    ScopedMediaClock use{clock};
    Layer layer;

    // Samples at an explicit time without moving the clock, so a test can look before, during and
    // after an animation in any order. Only for paths whose value is a single number.
    double at(KeyPath path, double t) const { return presentedValue(layer, path, t).number(); }
};

} // namespace

// easeIn and easeOut mirror each other, so their values at 0.5 add up to 1. The last three cases
// fix the edges of the input: below 0 gives 0, above 1 gives 1, and NaN gives 0.
TEST(Timing, NamedCurvesHitTheirKnownPoints) {
    struct Case {
        Timing timing;
        double p, expected;
    };
    // Reference values of the cubic Béziers, solved independently to 1e-6.
    const Case cases[] = {
        {Timing::linear, 0.3, 0.3},
        {Timing::easeInEaseOut, 0.5, 0.5},
        {Timing::easeIn, 0.5, 0.3153568},
        {Timing::easeOut, 0.5, 0.6846432},
        {Timing::easeInEaseOut, 0.25, 0.1291619},
        {Timing::easeIn, 0, 0},
        {Timing::easeOut, 1, 1},
        {Timing::easeIn, -1, 0},
        {Timing::easeIn, 2, 1},
        {Timing::easeIn, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.timing(c.p), c.expected, 1e-6) << c.p;
    }
}

// The active interval includes its begin and excludes its end: 100 shows the first value, 102
// already the model.
TEST_F(LayerAnimation, BasicRunsFromBeginToEndThenStopsApplying) {
    layer.setOpacity(1);
    Animation fade = Animation::basic(KeyPath::opacity, 0.0, 0.5, 2);
    layer.addAnimation(fade);                        // begins now: 100
    EXPECT_DOUBLE_EQ(at(KeyPath::opacity, 99.9), 1); // before its begin, not filling backwards
    EXPECT_DOUBLE_EQ(at(KeyPath::opacity, 100), 0);
    // One of two seconds is progress 0.5, and half of the way from 0 to 0.5 is 0.25.
    EXPECT_DOUBLE_EQ(at(KeyPath::opacity, 101), 0.25);
    EXPECT_DOUBLE_EQ(at(KeyPath::opacity, 102), 1); // at its end the model shows again
    EXPECT_EQ(layer.animations().size(), 1u);       // presentation removes nothing
}

TEST_F(LayerAnimation, FillsBackwardsHoldsTheFirstValueBeforeItsBegin) {
    layer.setOpacity(1);
    Animation arrive = Animation::basic(KeyPath::opacity, 0.0, 1.0, 0.22);
    arrive.beginTime = 100.14;
    arrive.fillsBackwards = true;
    layer.addAnimation(arrive, "arrive");
    EXPECT_DOUBLE_EQ(at(KeyPath::opacity, 100), 0);
    // 0.11 s after the begin at 100.14, which is half of 0.22 s. The animation ends at 100.36, so
    // the next sample sees the model.
    EXPECT_NEAR(at(KeyPath::opacity, 100.25), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(at(KeyPath::opacity, 100.4), 1);
}

TEST_F(LayerAnimation, AbsentEndsAreTheValueUnderTheAnimation) {
    layer.setOpacity(0.8);
    layer.addAnimation(Animation::basic(KeyPath::opacity, 0.0, std::nullopt, 1)); // "from 0 to the model"
    // The missing end resolves to the model's 0.8, and half of the way there from 0 is 0.4.
    EXPECT_DOUBLE_EQ(at(KeyPath::opacity, 100.5), 0.4);
}

TEST_F(LayerAnimation, KeyedAddReplacesUnkeyedAppends) {
    // Starts as true so that the check below also fails if the completion is not called at all.
    bool replacedFinished = true;
    Animation first = Animation::basic(KeyPath::positionY, 0.0, 10.0, 1);
    first.completion = [&](bool finished) { replacedFinished = finished; };
    layer.addAnimation(first, "slide");
    layer.addAnimation(Animation::basic(KeyPath::opacity, 0.0, 1.0, 1));
    layer.addAnimation(Animation::basic(KeyPath::positionY, 20.0, 30.0, 1), "slide");
    layer.addAnimation(Animation::basic(KeyPath::opacity, 0.0, 1.0, 1));

    ASSERT_EQ(layer.animations().size(), 3u);
    EXPECT_EQ(layer.animations()[0].key, "");
    EXPECT_EQ(layer.animations()[1].key, "slide"); // the replacement goes to the end
    EXPECT_EQ(layer.animations()[2].key, "");
    EXPECT_FALSE(replacedFinished);
    // Halfway from 20 to 30. The replaced animation would have given 5.
    EXPECT_DOUBLE_EQ(at(KeyPath::positionY, 100.5), 25);

    layer.removeAnimation("slide");
    EXPECT_EQ(layer.animation("slide"), nullptr);
    EXPECT_EQ(layer.animations().size(), 2u);
}

TEST_F(LayerAnimation, ValuesComposeInInsertionOrder) {
    layer.setPosition({0, 50});
    // Equal ends hold each of these animations constant, so the results below depend on the order
    // alone and not on the sample time.
    Animation add = Animation::basic(KeyPath::positionY, -10.0, -10.0, 1);
    add.additive = true;
    Animation replace = Animation::basic(KeyPath::positionY, 5.0, 5.0, 1);
    Animation sideways = Animation::basic(KeyPath::position, Point{7, 0}, Point{7, 0}, 1);
    sideways.additive = true;

    // additive, then replacing: the replacement wins
    layer.addAnimation(add);
    layer.addAnimation(replace);
    EXPECT_DOUBLE_EQ(at(KeyPath::positionY, 100.5), 5);

    // replacing, then additive: the addition comes on top of the replacement
    layer.removeAllAnimations();
    layer.addAnimation(replace);
    layer.addAnimation(add);
    // 5 from the replacement, then -10 on top; the model's 50 no longer counts.
    EXPECT_DOUBLE_EQ(at(KeyPath::positionY, 100.5), -5);

    // a whole-point addition after a component animation adds to both components
    layer.addAnimation(sideways);
    Point p = presentedValue(layer, KeyPath::position, 100.5).point();
    EXPECT_DOUBLE_EQ(p.x, 7);
    EXPECT_DOUBLE_EQ(p.y, -5);
}

TEST_F(LayerAnimation, OverlappingAdditiveFollowsSumToAContinuousPath) {
    // Two additive animations whose offsets decay to 0: the sum starts at the old value and ends on the new.
    layer.setValue(KeyPath::strokeEnd, 0.6);
    // The model already holds the new value, and the offset starts at old minus new: 0.6 - 0.1 =
    // 0.5, rising to 0.6 as the offset decays.
    Animation first = Animation::keyframes(KeyPath::strokeEnd, {-0.1, 0.0}, 2);
    first.additive = true;
    layer.addAnimation(first); // 0.5 → 0.6 from 100
    EXPECT_DOUBLE_EQ(at(KeyPath::strokeEnd, 100), 0.5);

    // An animation without a begin time starts at the clock's time when it is added, so the clock
    // must move before the second one is added.
    clock.set(101);
    double before = at(KeyPath::strokeEnd, 101);
    layer.setValue(KeyPath::strokeEnd, 0.8);
    Animation second = Animation::keyframes(KeyPath::strokeEnd, {0.6 - 0.8, 0.0}, 2);
    second.additive = true;
    layer.addAnimation(second);
    // Before the change: 0.6 - 0.05 = 0.55. After it: 0.8 - 0.05 - 0.2, again 0.55, because the
    // second offset cancels the model's jump.
    EXPECT_NEAR(at(KeyPath::strokeEnd, 101), before, 1e-12); // no jump where the second one starts
    EXPECT_DOUBLE_EQ(at(KeyPath::strokeEnd, 103), 0.8);
}

TEST_F(LayerAnimation, KeyframesLinearAtKeyTimesAndCubicThroughEveryValue) {
    Animation linear = Animation::keyframes(KeyPath::opacity, {0.0, 1.0, 0.5}, 4);
    std::get<Animation::Keyframes>(linear.motion).keyTimes = {0, 0.25, 1};
    // applyAnimation is called directly, without a layer, so with a begin of 0 the time passed in
    // is simply seconds into the animation.
    linear.beginTime = 0;
    LayerValues v;
    applyAnimation(linear, 0.5, v);
    EXPECT_DOUBLE_EQ(v.opacity, 0.5); // halfway into the first quarter
    applyAnimation(linear, 2.5, v);
    // 2.5 of 4 s is progress 0.625, and (0.625 - 0.25) / 0.75 = 0.5, so the value lies midway
    // between 1 and 0.5.
    EXPECT_DOUBLE_EQ(v.opacity, 0.75); // halfway into the rest

    std::vector<Value> values;
    for (double x : {0.0, 0.2, 0.9, 1.0, 0.4}) {
        values.emplace_back(x);
    }
    Animation cubic = Animation::keyframes(KeyPath::opacity, values, 4);
    std::get<Animation::Keyframes>(cubic.motion).cubic = true;
    // Five evenly spaced values over 4 s fall on whole seconds. The fifth is left out because at 4
    // s the animation is over and no longer applies.
    for (int i = 0; i < 4; ++i) {
        applyAnimation(cubic, i, v);
        EXPECT_NEAR(v.opacity, values[i].number(), 1e-12) << i;
    }
    applyAnimation(cubic, 1.5, v); // between 0.2 and 0.9 with tangents 0.45 and 0.4
    // Each tangent is half the difference of the neighbouring values: (0.9 - 0) / 2 = 0.45 and (1
    // - 0.2) / 2 = 0.4. Midway, the Hermite weights are 0.5 for the values and ±0.125 for the
    // tangents, giving 0.55625.
    EXPECT_NEAR(v.opacity, 0.2 * 0.5 + 0.45 * 0.125 + 0.9 * 0.5 - 0.4 * 0.125, 1e-12);
}

TEST_F(LayerAnimation, GroupRunsItsChildrenOnItsOwnClock) {
    Animation opacity = Animation::basic(KeyPath::opacity, 1.0, 0.0, 0.14);
    Animation rise = Animation::basic(KeyPath::translationY, 0.0, -12.0, 0.14);
    Animation late = Animation::basic(KeyPath::scale, 0.5, 1.0, 0.04);
    late.beginTime = 0.1; // seconds into the group
    Animation leave = Animation::group({opacity, rise, late}, 0.14);
    leave.timing = Timing::easeIn;
    layer.addAnimation(leave, "leave");

    // 0.07 s is half of the group, and the group's easeIn turns that into about 0.315. The linear
    // children see this eased time, so they are 31.5 % done rather than 50 %.
    double e = Timing::easeIn(0.5);
    EXPECT_NEAR(at(KeyPath::opacity, 100.07), 1 - e, 1e-12);
    EXPECT_NEAR(at(KeyPath::translationY, 100.07), -12 * e, 1e-12);
    EXPECT_DOUBLE_EQ(at(KeyPath::scale, 100.07), 1);   // the late child has not begun on the group's clock
    EXPECT_DOUBLE_EQ(at(KeyPath::opacity, 100.14), 1); // the group is over
}

TEST_F(LayerAnimation, ValuesOfTheWrongKindAndEmptyDurationsChangeNothing) {
    layer.setOpacity(0.3);
    layer.addAnimation(Animation::basic(KeyPath::opacity, Point{1, 1}, Point{2, 2}, 1));
    layer.addAnimation(Animation::basic(KeyPath::opacity, 0.0, 1.0, 0));
    layer.addAnimation(
        Animation::basic(KeyPath::opacity, 0.0, 1.0, std::numeric_limits<double>::quiet_NaN()));
    // Sampled at the begin itself, where a working fade from 0 would show 0 instead of the model's
    // 0.3.
    EXPECT_DOUBLE_EQ(at(KeyPath::opacity, 100), 0.3);
}

TEST_F(LayerAnimation, ColoursInterpolatePerComponent) {
    layer.setBackgroundColor(Qt::black);
    layer.addAnimation(
        Animation::basic(KeyPath::backgroundColor, QColor(0, 0, 0, 0), QColor(255, 0, 100, 255), 1));
    QColor mid = presentedValue(layer, KeyPath::backgroundColor, 100.5).color();
    // Components are blended without premultiplying by alpha; blending premultiplied colours would
    // give a red of 1 here.
    EXPECT_NEAR(mid.redF(), 0.5, 1e-3);
    EXPECT_NEAR(mid.blueF(), 50 / 255.0, 1e-3);
    EXPECT_NEAR(mid.alphaF(), 0.5, 1e-3);
}

TEST(Spring, StartsAtItsOriginMovesWithItsVelocityAndSettles) {
    // The rows' slide (slightly overdamped), the press (underdamped, thrown towards the target) and the
    // toggle (underdamped).
    const SpringParameters springs[] = {{1, 320, 36, 0}, {1, 320, 22, 4}, {1, 380, 22, 0}, {1, 100, 20, 0}};
    // The fourth spring is critically damped, as 20 = 2·√(1·100), so the loop covers damping
    // above, below and at the critical value.
    for (const SpringParameters& s : springs) {
        EXPECT_DOUBLE_EQ(s.remaining(0), 1);
        double h = 1e-6;
        // remaining() is the share of the way still to go, so a velocity towards the target makes
        // it fall, hence the minus sign.
        EXPECT_NEAR((s.remaining(h) - s.remaining(0)) / h, -s.initialVelocity, 1e-3);
        // The defining equation m x'' + c x' + k x = 0 at an arbitrary moment.
        double t = 0.137;
        double x = s.remaining(t);
        double dx = (s.remaining(t + h) - s.remaining(t - h)) / (2 * h);
        double ddx = (s.remaining(t + h) - 2 * x + s.remaining(t - h)) / (h * h);
        // The second difference divides rounding errors near 1e-16 by h² = 1e-12, which leaves
        // errors around 1e-4; the tolerance has to stay well above that.
        EXPECT_NEAR(s.mass * ddx + s.damping * dx + s.stiffness * x, 0, 1e-2);

        // Settled: inside 0.1 % from then on, and outside just before.
        double d = s.settlingDuration();
        EXPECT_GT(d, 0.05);
        EXPECT_LT(d, 2);
        EXPECT_GT(std::fabs(s.remaining(d - 1e-4)), 0.001) << d;
        // An underdamped spring swings past its target, so one sample inside the band proves
        // nothing; three seconds are scanned for a later swing that leaves it.
        for (double u = d; u < d + 3; u += 0.0005) {
            ASSERT_LE(std::fabs(s.remaining(u)), 0.001 + 1e-9) << u;
        }
    }
}

TEST(Spring, CriticalDampingAndBrokenParameters) {
    SpringParameters critical{1, 100, 20, 0}; // ζ = 1: x = e^(−10t)(1 + 10t)
    EXPECT_NEAR(critical.remaining(0.3), std::exp(-3.0) * 4, 1e-12);
    // (1 + 10t) e^(−10t) = 0.001 at t ≈ 0.923341
    EXPECT_NEAR(critical.settlingDuration(), 0.923341, 1e-5);

    // Zero mass, negative stiffness and NaN damping each count as already arrived: nothing remains
    // and the duration is 0.
    for (SpringParameters broken : {SpringParameters{0, 100, 10, 0}, SpringParameters{1, -1, 10, 0},
                                    SpringParameters{1, 100, std::numeric_limits<double>::quiet_NaN(), 0}}) {
        EXPECT_EQ(broken.remaining(0.1), 0);
        EXPECT_EQ(broken.settlingDuration(), 0);
    }
    // The duration is capped at 60 s. The extra parentheses keep the macro from splitting its
    // argument at the commas inside the braces.
    EXPECT_EQ((SpringParameters{1, 100, 0, 0}.settlingDuration()), 60); // undamped: never settles
}

TEST_F(LayerAnimation, SpringAnimationLastsItsSettlingDurationAndLandsOnTheTarget) {
    layer.setScale(1);
    SpringParameters press{1, 320, 22, 4};
    Animation back = Animation::spring(KeyPath::scale, 0.97, 1.0, press);
    EXPECT_DOUBLE_EQ(back.duration, press.settlingDuration());
    layer.addAnimation(back, "press");
    EXPECT_DOUBLE_EQ(at(KeyPath::scale, 100), 0.97);
    // The value is the target minus the remaining share of the 0.03 between the ends.
    EXPECT_NEAR(at(KeyPath::scale, 100.05), 1 - 0.03 * press.remaining(0.05), 1e-12);
    // Sampled just before the end, since from the end on the model's own 1 would hide a miss. The
    // bound is the 0.1 % settling band scaled by the distance of 0.03.
    EXPECT_NEAR(at(KeyPath::scale, 100 + back.duration - 1e-9), 1, 0.03 * 0.001 + 1e-9);
}
