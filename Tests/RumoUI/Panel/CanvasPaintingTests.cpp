// What the canvas paints: the areas that differ between two scenes, and the colours each kind of shape and
// a text leave at a few points (painted at twice the scale into a cleared bitmap, light and dark).
#include "RumoUI/Panel/CanvasPainting.h"

#include "CanvasFixture.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rumo::testing {
namespace {

using ui::Paint;
using ui::Point;
using ui::Rect;
using ui::Scene;

class CanvasPaintingTest : public CanvasTest {
protected:
    // The scene painted whole at scale 2 into a transparent bitmap.
    QImage painted(const Scene& scene, const ui::PanelStyle& style = {}) {
        QImage image(static_cast<int>(scene.size.width * 2), static_cast<int>(scene.size.height * 2),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        ui::ScenePainter(scene, style, ui::Appearance::current())
            .paint(painter, {0, 0, scene.size.width, scene.size.height});
        return image;
    }

    QRgb expected(const Paint& paint, const ui::PanelStyle& style = {}) {
        return premultiplied(style.color(paint).resolved(ui::Appearance::current()));
    }
};

bool holdsRect(const std::vector<Rect>& rects, const Rect& rect) {
    return std::find(rects.begin(), rects.end(), rect) != rects.end();
}

TEST_F(CanvasPaintingTest, ChangedAreasAreTheFramesOfWhatIsInOnlyOneScene) {
    Scene old;
    old.size = {200, 100};
    old.texts = {text("CPU", 10, 20), text("42%", 60, 20, 17)};
    old.shapes = {badge({4, 4, 20, 20}), meter({10, 40, 100, 6}, {{0.3, Paint::performance}})};
    Scene now = old;
    now.texts[1] = text("43%", 60, 20, 17);
    now.shapes[1] = meter({10, 40, 100, 6}, {{0.4, Paint::performance}});

    ui::ChangedAreas areas;
    const std::vector<Rect> rects = areas.between(old, now);
    ASSERT_EQ(rects.size(), 4U);
    const Rect oldText = old.texts[1].frame().insetBy(-2, -2);
    const Rect newText = now.texts[1].frame().insetBy(-2, -2);
    EXPECT_TRUE(holdsRect({rects[0], rects[1]}, oldText));
    EXPECT_TRUE(holdsRect({rects[0], rects[1]}, newText));
    EXPECT_EQ(rects[2], Rect(9, 39, 102, 8));
    EXPECT_EQ(rects[3], Rect(9, 39, 102, 8));

    EXPECT_TRUE(areas.between(now, now).empty());
    // Order does not matter: the scenes are compared as sets.
    Scene shuffled = now;
    std::reverse(shuffled.texts.begin(), shuffled.texts.end());
    std::reverse(shuffled.shapes.begin(), shuffled.shapes.end());
    EXPECT_TRUE(areas.between(now, shuffled).empty());
    // A removed item and an added one count too.
    Scene fewer = now;
    fewer.texts.pop_back();
    fewer.shapes.push_back(circle({150, 50, 10, 10}));
    const std::vector<Rect> more = areas.between(now, fewer);
    ASSERT_EQ(more.size(), 2U);
    EXPECT_EQ(more[0], newText);
    EXPECT_EQ(more[1], Rect(149, 49, 12, 12));
    // Rings, bars and rows are their views' business.
    Scene moving = now;
    moving.arcs.push_back({{0, 0, 20, 20}, 0.5, Paint::gpu});
    moving.bars = ui::BarsItem{{0, 50, 80, 30}};
    EXPECT_TRUE(areas.between(now, moving).empty());
}

TEST_F(CanvasPaintingTest, MetersFillTheirTrackAndSegmentsInsideTheCapsule) {
    Scene scene;
    scene.size = {140, 30};
    // Fractions past 1 in total, a negative and a NaN one: nothing may show outside the capsule.
    scene.shapes = {meter({10, 10, 100, 10},
                          {{0.25, Paint::performance},
                           {-0.5, Paint::critical},
                           {std::numeric_limits<double>::quiet_NaN(), Paint::critical},
                           {0.5, Paint::efficiency},
                           {0.75, Paint::gpu}},
                          Paint::track, Paint::warning)};
    const QImage image = painted(scene);
    EXPECT_TRUE(near(pixelAt(image, {20, 15}), expected(Paint::performance)));
    EXPECT_TRUE(near(pixelAt(image, {50, 15}), expected(Paint::efficiency)));
    EXPECT_TRUE(near(pixelAt(image, {95, 15}), expected(Paint::gpu)));
    // The outline's 1-point line runs along the capsule's edge, half a point inside it.
    EXPECT_TRUE(near(pixelAt(image, {60, 10.25}), expected(Paint::warning), 40));
    // Past the capsule's rounded end and beside it: untouched.
    EXPECT_EQ(pixelAt(image, {112, 15}), 0U);
    EXPECT_EQ(pixelAt(image, {10.2, 10.2}), 0U);
    EXPECT_EQ(pixelAt(image, {60, 21}), 0U);

    Scene empty;
    empty.size = {140, 30};
    empty.shapes = {meter({10, 10, 100, 10}, {}, Paint::track)};
    EXPECT_TRUE(near(pixelAt(painted(empty), {60, 15}), expected(Paint::track)));
}

TEST_F(CanvasPaintingTest, DiscsBadgesAndTogglesInTheirColours) {
    for (ui::ColorScheme scheme : {ui::ColorScheme::light, ui::ColorScheme::dark}) {
        appearance->set(scheme);
        Scene scene;
        scene.size = {130, 40};
        scene.shapes = {circle({5, 5, 20, 20}, Paint::critical), badge({35, 5, 20, 20}),
                        toggle({65, 5, 20, 20}, true, Paint::gpu),
                        toggle({95, 5, 20, 20}, false, Paint::gpu)};
        const QImage image = painted(scene);
        EXPECT_TRUE(near(pixelAt(image, {15, 15}), expected(Paint::critical)));
        // Near a disc's rim, outside its glyph's square.
        EXPECT_TRUE(near(pixelAt(image, {37, 15}), expected(Paint::badge)));
        EXPECT_TRUE(near(pixelAt(image, {67, 15}), expected(Paint::gpu)));
        EXPECT_TRUE(near(pixelAt(image, {97, 15}), expected(Paint::badge)));
        // Outside the discs.
        EXPECT_EQ(pixelAt(image, {5.5, 5.5}), 0U);
        EXPECT_EQ(pixelAt(image, {30, 15}), 0U);
        // The glyphs: some ink inside each square, in the tint (badge), the toggle ink (on) or the secondary
        // colour (off).
        auto inkIn = [&image](double x0, const QColor& ink) {
            int hits = 0;
            const double side = ui::badgeGlyphSide;
            for (double y = 15 - side / 2; y < 15 + side / 2; y += 0.5) {
                for (double x = x0 - side / 2; x < x0 + side / 2; x += 0.5) {
                    const QRgb pixel = pixelAt(image, {x, y});
                    const QColor seen = QColor::fromRgba(qUnpremultiply(pixel));
                    if (qAlpha(pixel) > 200 && std::abs(seen.red() - ink.red()) < 40 &&
                        std::abs(seen.green() - ink.green()) < 40 &&
                        std::abs(seen.blue() - ink.blue()) < 40) {
                        ++hits;
                    }
                }
            }
            return hits;
        };
        const ui::PanelStyle style;
        EXPECT_GT(inkIn(45, style.color(Paint::performance).resolved(scheme)), 4);
        EXPECT_GT(inkIn(75, ui::PanelStyle::toggleInkColor.resolved(scheme)), 4);
        // Off: the secondary ink is translucent, so it only shades the badge.
        int shaded = 0;
        const QRgb disc = expected(Paint::badge);
        for (double y = 10; y < 20; y += 0.5) {
            for (double x = 100; x < 110; x += 0.5) {
                shaded += near(pixelAt(image, {x, y}), disc, 6) ? 0 : 1;
            }
        }
        EXPECT_GT(shaded, 4) << "no glyph on the toggle that is off";
    }
}

TEST_F(CanvasPaintingTest, TextsAreDrawnAboveShapesInTheirPaint) {
    Scene scene;
    scene.size = {120, 40};
    // Listed before the disc, painted above it all the same.
    scene.texts = {text("████", 10, 28, 17, Paint::critical)};
    scene.shapes = {circle({0, 0, 120, 40}, Paint::gpu)};
    const QImage image = painted(scene);
    const ui::Rect frame = scene.texts[0].frame();
    EXPECT_TRUE(near(pixelAt(image, {frame.x + 4, 22}), expected(Paint::critical)));
    EXPECT_TRUE(near(pixelAt(image, {60, 36}), expected(Paint::gpu)));
}

TEST_F(CanvasPaintingTest, PaintingAnAreaTouchesNothingOutsideIt) {
    RandomScenes random(7);
    const Scene scene = random.scene();
    QImage image(440, 280, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        ui::ScenePainter(scene, {}, ui::ColorScheme::light).paint(painter, {50, 30, 60.5, 40});
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = x >= 100 && x < 221 && y >= 60 && y < 140;
            if (!inside) {
                ASSERT_EQ(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x], 0U) << x << ", " << y;
            }
        }
    }
}

} // namespace
} // namespace rumo::testing
