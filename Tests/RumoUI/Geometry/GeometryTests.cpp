/*
 * Pins the value semantics of points, rectangles and paints: which points a rectangle covers, how
 * two rectangles combine, and that values comparing equal also hash equal. The cases share no
 * state, so they can run in whatever order.
 */
#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Theme/Paint.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace rumo::ui;

TEST(Geometry, ContainmentIsHalfOpen) {
    Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.contains({10, 20}));
    // x runs from 10 up to but not including 10 + 30 = 40, and y from 20 up to 20 + 40 = 60.
    EXPECT_TRUE(r.contains({39.999, 59.999}));
    EXPECT_FALSE(r.contains({40, 30}));
    EXPECT_FALSE(r.contains({20, 60}));
    // A flipped rectangle covers the same points.
    EXPECT_TRUE(Rect(40, 60, -30, -40).contains({10, 20}));
    EXPECT_FALSE(Rect(40, 60, -30, -40).contains({40, 60}));
}

TEST(Geometry, EqualityAndHashTreatSignedZeroAndFlipsAlike) {
    EXPECT_EQ(Rect(0, 0, 5, 5), Rect(-0.0, -0.0, 5, 5));
    // -0.0 == 0.0 although their bits differ, so a hash over raw bits would break the rule that
    // equal keys hash alike.
    EXPECT_EQ(std::hash<Rect>{}(Rect(0, 0, 5, 5)), std::hash<Rect>{}(Rect(-0.0, -0.0, 5, 5)));
    EXPECT_EQ(Rect(10, 10, -5, -5), Rect(5, 5, 5, 5));
    EXPECT_EQ(std::hash<Rect>{}(Rect(10, 10, -5, -5)), std::hash<Rect>{}(Rect(5, 5, 5, 5)));
    EXPECT_NE(Rect(0, 0, 5, 5), Rect(0, 0, 5, 5.0000001));
    EXPECT_EQ(std::hash<Point>{}(Point{-0.0, 1}), std::hash<Point>{}(Point{0, 1}));
}

TEST(Geometry, IntersectionAndUnion) {
    Rect a{0, 0, 10, 10};
    EXPECT_EQ(a.intersection({5, 5, 10, 10}), Rect(5, 5, 5, 5));
    EXPECT_FALSE(a.intersects({10, 0, 5, 5})); // shared edge only
    EXPECT_EQ(a.intersection({10, 0, 5, 5}), Rect());
    EXPECT_EQ(a.united({20, 20, 5, 5}), Rect(0, 0, 25, 25));
    EXPECT_EQ(a.united({}), a);
    EXPECT_EQ(a.insetBy(-2, -1), Rect(-2, -1, 14, 12));
}

TEST(Paint, FadedComparesAndHashesByWhatItFades) {
    Paint a = Paint::faded(Paint::faded(Paint::ink));
    Paint b = Paint::faded(Paint::faded(Paint::ink));
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Paint>{}(a), std::hash<Paint>{}(b));
    EXPECT_NE(a, Paint::faded(Paint::ink));
    EXPECT_NE(Paint::core(1, 3), Paint::core(1, 2));
    // Ink is listed twice, so four entries leave three.
    std::unordered_set<Paint> set{Paint::ink, Paint::core(0, 2), Paint::faded(Paint::gpu), Paint::ink};
    EXPECT_EQ(set.size(), 3u);
}
