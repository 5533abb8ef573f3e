// The follow curve, its durations by sampling interval, and the animation it makes.
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Panel/Follow.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rumo::ui;

// Checks the curve by which a value glides to its new reading: the share of the change still left,
// the duration for a sampling interval, and the animation that scales that share by an offset. The
// animation is additive and the curve ends at exactly 0, so nothing is left over at the end.
TEST(Follow, RemainingFallsFromOneToExactlyZero) {
    const auto& r = Follow::remaining();
    ASSERT_EQ(r.size(), 33u);
    EXPECT_EQ(r.front(), 1.0);
    EXPECT_EQ(r.back(), 0.0);
    EXPECT_NEAR(r[8], 0.423, 0.001);
    EXPECT_NEAR(r[16], 0.062, 0.001);
    EXPECT_NEAR(r[31], 0.0007, 0.0001);
    for (std::size_t i = 1; i < r.size(); ++i) {
        EXPECT_LT(r[i], r[i - 1]) << i;
    }
}

TEST(Follow, DurationGrowsWithTheIntervalUpToFourSeconds) {
    struct Case {
        double interval, seconds;
    };
    // The duration is 8/3 of the interval, held between 2/3 and 4 seconds: 0.5 gives 4/3, 0.1 is
    // raised to 2/3, and NaN takes the lower bound.
    for (auto [interval, seconds] :
         {Case{0.1, 2.0 / 3}, Case{0.2, 2.0 / 3}, Case{0.25, 2.0 / 3}, Case{0.5, 4.0 / 3}, Case{1, 8.0 / 3},
          Case{1.5, 4}, Case{5, 4}, Case{std::nan(""), 2.0 / 3}}) {
        EXPECT_DOUBLE_EQ(Follow::duration(interval), seconds) << interval;
    }
}

TEST(Follow, AnimationIsAnAdditiveCubicKeyframeOfTheScaledCurveFromNowPlusTheDelay) {
    ManualMediaClock clock(40);
    ScopedMediaClock use(clock);
    Animation follow = Follow::animation(KeyPath::positionY, -0.1, 1, 0.036);
    EXPECT_EQ(follow.keyPath, KeyPath::positionY);
    EXPECT_TRUE(follow.additive);
    // Holds the full -0.1 offset during the 0.036 s delay.
    EXPECT_TRUE(follow.fillsBackwards);
    EXPECT_DOUBLE_EQ(follow.duration, 8.0 / 3);
    EXPECT_DOUBLE_EQ(*follow.beginTime, 40.036);
    const auto& keyframes = std::get<Animation::Keyframes>(follow.motion);
    EXPECT_TRUE(keyframes.cubic);
    EXPECT_TRUE(keyframes.keyTimes.empty()); // evenly spaced
    ASSERT_EQ(keyframes.values.size(), 33u);
    for (std::size_t i = 0; i < 33; ++i) {
        EXPECT_DOUBLE_EQ(keyframes.values[i].number(), -0.1 * Follow::remaining()[i]);
    }
}
