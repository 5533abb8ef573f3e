// The two bitmaps: their size and format, erasing exactly the pixels under a rectangle, and which areas
// each bitmap still owes the screen.
#include "RumoUI/Panel/PaintBuffers.h"

#include <QColorSpace>
#include <gtest/gtest.h>

#include <limits>

namespace rumo::ui {
namespace {

TEST(PaintBuffers, BitmapsAreTheScenesSizeInPixelsRoundedUp) {
    PaintBuffers buffers;
    ASSERT_TRUE(buffers.make({100.25, 40}, 2));
    ASSERT_TRUE(buffers.ready());
    for (int i : {0, 1}) {
        const QImage& image = buffers.buffer(i).image;
        EXPECT_EQ(image.size(), QSize(201, 80));
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(image.colorSpace(), QColorSpace(QColorSpace::SRgb));
        EXPECT_EQ(image.devicePixelRatio(), 2);
        EXPECT_EQ(image.pixel(0, 0), 0U);
    }
    EXPECT_EQ(buffers.front(), 0);
    EXPECT_EQ(buffers.scale(), 2);
    // An empty scene still gets a pixel.
    ASSERT_TRUE(buffers.make({0, 0}, 2));
    EXPECT_EQ(buffers.frontImage().size(), QSize(1, 1));
    // Beyond what a bitmap may be, or at a scale that is none: no bitmaps, nothing to paint into.
    EXPECT_FALSE(buffers.make({20000, 10}, 1));
    EXPECT_FALSE(buffers.ready());
    EXPECT_TRUE(buffers.frontImage().isNull());
    EXPECT_FALSE(buffers.make({10, 10}, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(buffers.make({10, 10}, 0));
}

TEST(PaintBuffers, EraseClearsOnlyThePixelsUnderTheRectangle) {
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    struct Case {
        Rect rect;
        std::optional<Rect> cleared;
        QRect pixels; // expected cleared pixels
    };
    const std::vector<Case> cases{
        {{2, 3, 4, 5}, Rect{2, 3, 4, 5}, {4, 6, 8, 10}},
        // Fractions grow outward to whole pixels at scale 2.
        {{2.3, 3.1, 4, 5}, Rect{2, 3, 4.5, 5.5}, {4, 6, 9, 11}},
        // Kept inside the bitmap.
        {{-5, -5, 10, 10}, Rect{0, 0, 5, 5}, {0, 0, 10, 10}},
        {{15, 5, 20, 20}, Rect{15, 5, 5, 5}, {30, 10, 10, 10}},
        // Outside: nothing.
        {{25, 0, 5, 5}, std::nullopt, {}},
        {{0, -8, 5, 3}, std::nullopt, {}},
        {{3, 3, 0, 4}, std::nullopt, {}},
        {{std::numeric_limits<double>::quiet_NaN(), 0, 5, 5}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        image.fill(0xFF336699);
        const std::optional<Rect> cleared =
            PaintBuffers::erase(c.rect, image.bits(), image.bytesPerLine(), image.size(), 2);
        EXPECT_EQ(cleared, c.cleared) << c.rect.x << ", " << c.rect.y;
        EXPECT_EQ(PaintBuffers::pixelArea(c.rect, image.size(), 2), c.cleared);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb expected = c.pixels.contains(x, y) ? 0U : 0xFF336699U;
                ASSERT_EQ(image.pixel(x, y), expected)
                    << "pixel " << x << ", " << y << " for rect at " << c.rect.x << ", " << c.rect.y;
            }
        }
    }
    EXPECT_EQ(PaintBuffers::erase({0, 0, 5, 5}, nullptr, 160, image.size(), 2), std::nullopt);
}

TEST(PaintBuffers, EachChangeIsOwedToTheOtherBitmap) {
    PaintBuffers buffers;
    std::vector<Rect> work;
    EXPECT_FALSE(buffers.begin({{0, 0, 1, 1}}, work)) << "no bitmaps";
    ASSERT_TRUE(buffers.make({50, 50}, 1));

    const Rect a{0, 0, 10, 10}, b{5, 5, 10, 10}, c{20, 20, 5, 5};
    ASSERT_TRUE(buffers.begin({a, b, a}, work));
    EXPECT_EQ(work, (std::vector<Rect>{a, b}));
    EXPECT_EQ(buffers.buffer(0).stale, (std::vector<Rect>{a, b, a}));
    EXPECT_TRUE(buffers.buffer(1).stale.empty());
    buffers.swap();
    EXPECT_EQ(buffers.front(), 1);

    // Nothing to paint: the owed areas wait.
    EXPECT_FALSE(buffers.begin({}, work));
    EXPECT_EQ(buffers.buffer(0).stale, (std::vector<Rect>{a, b, a}));

    // The next real change pays them first; duplicates of owed areas go.
    ASSERT_TRUE(buffers.begin({c, b}, work));
    EXPECT_EQ(work, (std::vector<Rect>{a, b, c}));
    EXPECT_TRUE(buffers.buffer(0).stale.empty());
    EXPECT_EQ(buffers.buffer(1).stale, (std::vector<Rect>{c, b}));
}

} // namespace
} // namespace rumo::ui
