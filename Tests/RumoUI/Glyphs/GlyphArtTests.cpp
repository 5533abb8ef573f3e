/*
 * Tests the two routes by which a glyph becomes pixels. A glyph with a symbol gets a mask that is
 * cropped to its ink, fitted so that its longer side equals the side asked for, and cached under
 * that side rounded to a quarter point; a glyph without one gets an outline laid out in a 16-unit
 * box. Drawing then places either of them in the middle of the caller's box. The mask cache
 * outlives a single test, so the tests that count masks start from the count they find, not from
 * zero. Results are read back pixel by pixel from images held in memory.
 */
#include "RumoUI/Glyphs/GlyphArt.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace rumo;
using namespace rumo::ui;

namespace {

using K = Glyph::Kind;

// Every glyph with a symbol: each machine kind, the unknown machine, and the five others.
std::vector<Glyph> symbolGlyphs() {
    std::vector<Glyph> glyphs{Glyph::machine(std::nullopt)};
    for (auto kind :
         {MachineKind::laptop, MachineKind::mini, MachineKind::studio, MachineKind::iMac, MachineKind::pro}) {
        glyphs.push_back(Glyph::machine(kind));
    }
    for (auto kind : {K::gpu, K::download, K::upload, K::adapter, K::power}) {
        glyphs.push_back(Glyph::plain(kind));
    }
    return glyphs;
}

// The kinds without a symbol: they have an outline, and asking for their mask yields nothing.
const std::vector<Glyph> drawnGlyphs{Glyph::plain(K::cpu), Glyph::plain(K::memory),
                                     Glyph::plain(K::temperature), Glyph::plain(K::process)};

// A one-channel image with every pixel at the given alpha. It is cleared first because a new
// QImage holds uninitialised pixels.
QImage alphaImage(int width, int height, uchar alpha = 0) {
    QImage image(width, height, QImage::Format_Alpha8);
    image.fill(0);
    if (alpha) {
        image.fill(QColor(0, 0, 0, alpha));
    }
    return image;
}

// Alpha8 stores one byte per pixel, so x indexes the row directly. Other formats would need
// another stride, and x and y must lie inside the image.
void setAlpha(QImage& image, int x, int y, uchar alpha) {
    image.scanLine(y)[x] = alpha;
}

} // namespace

TEST(Glyph, SymbolNames) {
    struct Case {
        Glyph glyph;
        std::optional<std::string> symbol;
    };
    const std::vector<Case> cases{
        {Glyph::machine(MachineKind::laptop), "laptopcomputer"},
        {Glyph::machine(std::nullopt), "laptopcomputer"},
        {Glyph::machine(MachineKind::mini), "macmini"},
        {Glyph::machine(MachineKind::studio), "macstudio"},
        {Glyph::machine(MachineKind::iMac), "desktopcomputer"},
        {Glyph::machine(MachineKind::pro), "macpro.gen3"},
        {Glyph::plain(K::gpu), "square.stack.3d.up"},
        {Glyph::plain(K::download), "arrow.down"},
        {Glyph::plain(K::upload), "arrow.up"},
        {Glyph::plain(K::adapter), "powerplug"},
        {Glyph::plain(K::power), "bolt.fill"},
        {Glyph::plain(K::cpu), std::nullopt},
        {Glyph::plain(K::memory), std::nullopt},
        {Glyph::plain(K::temperature), std::nullopt},
        {Glyph::plain(K::process), std::nullopt},
    };
    for (const auto& c : cases) {
        auto symbol = c.glyph.symbol();
        // Both sides become an optional std::string, so a missing symbol compares equal to an
        // expected nullopt and is never dereferenced.
        EXPECT_EQ(symbol ? std::optional<std::string>(*symbol) : std::nullopt, c.symbol)
            << static_cast<int>(c.glyph.kind);
    }
}

TEST(GlyphArtTrimmed, NothingWithoutInkThatCounts) {
    EXPECT_FALSE(GlyphArt::trimmed(QImage()));
    EXPECT_FALSE(GlyphArt::trimmed(alphaImage(10, 10)));
    EXPECT_FALSE(GlyphArt::trimmed(alphaImage(10, 10, 8))) << "alpha 8 is too faint to count";
    // The same threshold holds for a colour format, where alpha is one of four channels.
    QImage faint(6, 6, QImage::Format_ARGB32_Premultiplied);
    faint.fill(QColor(0, 0, 0, 8));
    EXPECT_FALSE(GlyphArt::trimmed(faint));
}

TEST(GlyphArtTrimmed, CropsToTheInkedBox) {
    // 7 pixels wide: Alpha8 rows are padded to 8 bytes, so the padding must not count as ink.
    QImage one = alphaImage(7, 9);
    // x = 6 is the last real column of the row, and 9 is the lowest alpha that counts, one above
    // the 8 rejected in the test before.
    setAlpha(one, 6, 5, 9);
    auto single = GlyphArt::trimmed(one);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->size(), QSize(1, 1));
    EXPECT_EQ(single->constScanLine(0)[0], 9);

    QImage two = alphaImage(10, 10);
    // Ink in columns 2 to 6 and rows 3 to 8 gives a box of 6 - 2 + 1 = 5 by 8 - 3 + 1 = 6.
    // Cropping moves (2, 3) to (0, 0) and (6, 8) to (4, 5).
    setAlpha(two, 2, 3, 255);
    setAlpha(two, 6, 8, 40);
    setAlpha(two, 8, 1, 8); // too faint: does not widen the box
    auto box = GlyphArt::trimmed(two);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size(), QSize(5, 6));
    EXPECT_EQ(box->constScanLine(0)[0], 255);
    EXPECT_EQ(box->constScanLine(5)[4], 40);
}

TEST(GlyphArtTrimmed, KeepsTheImagesOwnFormatAndColours) {
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Two inked pixels on row 4, in columns 3 and 5, make a box of 3 by 1. The clear column
    // between them stays, so the second colour ends up at x = 2.
    image.setPixelColor(3, 4, QColor(200, 10, 10));
    image.setPixelColor(5, 4, QColor(10, 200, 10));
    auto cropped = GlyphArt::trimmed(image);
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(cropped->size(), QSize(3, 1));
    EXPECT_EQ(cropped->pixelColor(0, 0), QColor(200, 10, 10));
    EXPECT_EQ(cropped->pixelColor(2, 0), QColor(10, 200, 10));
}

TEST(GlyphArtMasks, DrawnGlyphsHaveNoneAndCacheNothing) {
    // Other tests may have filled the cache already, so the check is that the count does not
    // change.
    const auto before = GlyphArt::maskCount();
    for (const auto& glyph : drawnGlyphs) {
        EXPECT_FALSE(GlyphArt::symbolMask(glyph, 12));
        EXPECT_FALSE(GlyphArt::path(glyph).isEmpty());
    }
    EXPECT_EQ(GlyphArt::maskCount(), before);
}

TEST(GlyphArtMasks, EverySymbolGlyphHasAMaskFittedToTheSide) {
    for (const auto& glyph : symbolGlyphs()) {
        auto mask = GlyphArt::symbolMask(glyph, 10.5);
        ASSERT_TRUE(mask) << *glyph.symbol();
        EXPECT_EQ(std::max(mask->size.width, mask->size.height), 10.5) << *glyph.symbol();
        EXPECT_TRUE(GlyphArt::path(glyph).isEmpty());
    }
}

TEST(GlyphArtMasks, QuarterPointKeysShareAMask) {
    const Glyph gpu = Glyph::plain(K::gpu);
    // Keys are whole quarters: 12.05 x 4 = 48.2 and 12.1 x 4 = 48.4 both round to 48, which is 12,
    // while 12.2 x 4 = 48.8 rounds to 49, which is 12.25.
    auto a = GlyphArt::symbolMask(gpu, 12.05);
    auto b = GlyphArt::symbolMask(gpu, 12.1);
    auto c = GlyphArt::symbolMask(gpu, 12.2);
    ASSERT_TRUE(a && b && c);
    // Equal cache keys mean that both QImages share the same pixel data. Comparing the images
    // would also pass for two masks rendered separately, and so would not prove a cache hit.
    EXPECT_EQ(a->image.cacheKey(), b->image.cacheKey()) << "both round to 12";
    EXPECT_EQ(a->image, GlyphArt::namedMask("square.stack.3d.up", 12)->image);
    EXPECT_NE(a->image.cacheKey(), c->image.cacheKey());
    EXPECT_EQ(c->image, GlyphArt::namedMask("square.stack.3d.up", 12.25)->image) << "12.2 rounds to 12.25";
    // The display size keeps the side asked for, not the key.
    EXPECT_EQ(std::max(a->size.width, a->size.height), 12.05);
    EXPECT_EQ(std::max(b->size.width, b->size.height), 12.1);
    EXPECT_EQ(std::max(c->size.width, c->size.height), 12.2);
}

TEST(GlyphArtMasks, DisplaySizeFitsTheLongerSide) {
    // The longer side, 80, becomes 10, and the other follows in proportion: 40 x 10 / 80 = 5.
    EXPECT_EQ(GlyphArt::displaySize({80, 40}, 10), (Size{10, 5}));
    EXPECT_EQ(GlyphArt::displaySize({40, 80}, 10), (Size{5, 10}));
    EXPECT_EQ(GlyphArt::displaySize({33, 33}, 7), (Size{7, 7}));
    // Exactly the side, where side / longer x longer would round off it.
    for (double side : {12.05, 12.1, 10.3, 0.7}) {
        EXPECT_EQ(GlyphArt::displaySize({49, 37}, side).width, side);
        EXPECT_EQ(GlyphArt::displaySize({37, 49}, side).height, side);
    }
}

TEST(GlyphArtMasks, UnknownMachineShowsTheLaptop) {
    auto unknown = GlyphArt::symbolMask(Glyph::machine(std::nullopt), 14);
    auto laptop = GlyphArt::symbolMask(Glyph::machine(MachineKind::laptop), 14);
    ASSERT_TRUE(unknown && laptop);
    EXPECT_EQ(unknown->image, laptop->image);

    // Draws each glyph with the same box, colour and paper, so that a difference between two
    // pictures comes from the glyph alone.
    auto drawn = [](const Glyph& glyph) {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        GlyphArt::draw(glyph, {2, 2, 16, 16}, painter, Qt::black);
        return image;
    };
    const QImage shown = drawn(Glyph::machine(std::nullopt));
    EXPECT_EQ(shown, drawn(Glyph::machine(MachineKind::laptop)));
    // Without this check the equality above would also pass if machines drew nothing or all looked
    // alike.
    EXPECT_NE(shown, drawn(Glyph::machine(MachineKind::mini)));
}

TEST(GlyphArtMasks, SidesNoMaskCanHold) {
    const Glyph up = Glyph::plain(K::upload);
    // 0.1 is positive but rounds to a key of zero quarters (0.1 x 4 = 0.4). NaN and infinity have
    // no whole number of quarters, and 1e12 points would need an impossibly large image.
    for (double side : {0.0, -3.0, 0.1, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(), 1e12}) {
        EXPECT_FALSE(GlyphArt::symbolMask(up, side)) << side;
    }
    EXPECT_FALSE(GlyphArt::namedMask("no.such.symbol", 12));
}

TEST(GlyphArtMasks, CacheEmptiesWholeWhenAnInsertionFindsItPastTheLimit) {
    // Sizes no other test asks for, so every request is a new entry; works from any starting count.
    auto glyphs = symbolGlyphs();
    // A model of the cache's count, advanced by hand with each request and compared with the real
    // count after each one.
    std::size_t expected = GlyphArt::maskCount();
    bool emptied = false;
    int asked = 0;
    // Each step raises the side by 0.25, exactly one key, so steps never share a mask. Eleven
    // glyphs over 80 steps allow up to 880 new entries, and the loop ends early once the cache has
    // been emptied.
    for (int step = 0; step < 80 && !emptied; ++step) {
        for (const auto& glyph : glyphs) {
            ASSERT_TRUE(GlyphArt::symbolMask(glyph, 3 + step * 0.25));
            ++asked;
            // The limit is tested before the new mask is stored. The count can therefore reach
            // maskLimit + 1; the next new mask then finds it past the limit, clears everything and
            // is stored alone, leaving 1.
            if (expected > GlyphArt::maskLimit) {
                expected = 1;
                emptied = true;
            } else {
                ++expected;
            }
            ASSERT_EQ(GlyphArt::maskCount(), expected) << "after " << asked << " new masks";
            // A hit stores nothing.
            ASSERT_TRUE(GlyphArt::symbolMask(glyph, 3 + step * 0.25));
            ASSERT_EQ(GlyphArt::maskCount(), expected);
        }
    }
    EXPECT_TRUE(emptied);
}

TEST(GlyphArtPaths, DrawnGlyphsSpanTwoToFourteen) {
    EXPECT_EQ(GlyphArt::path(Glyph::plain(K::cpu)).boundingRect(), QRectF(2, 2, 12, 12));
    EXPECT_EQ(GlyphArt::path(Glyph::plain(K::memory)).boundingRect(), QRectF(2.5, 3, 11, 10));
    const QRectF process = GlyphArt::path(Glyph::plain(K::process)).boundingRect();
    // 2.1 and 13.9 lie 5.9 units either side of 8, the middle of the 16-unit box.
    EXPECT_NEAR(process.left(), 2.1, 1e-9);
    EXPECT_NEAR(process.right(), 13.9, 1e-9);
    const QRectF thermometer = GlyphArt::path(Glyph::plain(K::temperature)).boundingRect();
    EXPECT_NEAR(thermometer.top(), 2.0, 1e-9);
    EXPECT_NEAR(thermometer.bottom(), 14.5, 1e-9);
    // The bulb is a polygon of 32 sides: it comes within a hair of its circle's sides.
    EXPECT_NEAR(thermometer.left(), 4.9, 0.01);
    // 4.9 and 11.1 are 8 minus and plus a bulb radius of 3.1. The wider tolerance is for the
    // polygon, whose corners need not fall on the circle's extreme left and right.
    EXPECT_NEAR(thermometer.right(), 11.1, 0.01);
}

TEST(GlyphArtPaths, ThermometerOutlineMeetsItself) {
    // The bulb's arc must end where the stem began: its angles and the stem's height belong together.
    const QPainterPath& path = GlyphArt::path(Glyph::plain(K::temperature));
    const QPointF start = path.elementAt(0);
    // Closing the outline appends a line back to the start as the last element, so the arc's own
    // end is the one before it. Testing the last element alone would pass even with a gap.
    const QPointF lastArcPoint = path.elementAt(path.elementCount() - 2);
    EXPECT_NEAR(lastArcPoint.x(), start.x(), 1e-4);
    EXPECT_NEAR(lastArcPoint.y(), start.y(), 1e-4);
    EXPECT_EQ(QPointF(path.elementAt(path.elementCount() - 1)), start) << "closed";
}

namespace {

// Draws one glyph in red on opaque white, so that coverage shows as falling green and blue.
QImage paperWith(const Glyph& glyph, const Rect& box, QSize size = {40, 40}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    GlyphArt::draw(glyph, box, painter, QColor(200, 0, 0));
    return image;
}

// Green goes from 255 on paper to 0 under full ink, so a value below 100 needs a little over 60%
// coverage. Faint antialiased edges do not count.
bool inked(const QImage& image, int x, int y) {
    return image.pixelColor(x, y).green() < 100;
}

// Every inked pixel lies inside the rectangle.
bool inkOnlyWithin(const QImage& image, const QRect& rect) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Stricter than inked(): a pixel that is not pure white counts, so even a faint fringe
            // outside the rectangle fails.
            if (image.pixelColor(x, y) != QColor(Qt::white) && !rect.contains(x, y)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

TEST(GlyphArtDraw, DrawnGlyphIsScaledByAThirdOfItsBoxAndCentred) {
    // A 24-point box: u = 2, and the 16-unit box (32 points) is centred on (22, 32).
    const QImage image = paperWith(Glyph::plain(K::cpu), {10, 20, 24, 24}, {60, 60});
    // The unit box starts at (22 - 16, 32 - 16) = (6, 16). Unit (4, 8) is then 6 + 4 x 2 = 14
    // across and 16 + 8 x 2 = 32 down, and unit (6.5, 3) is (19, 22).
    EXPECT_TRUE(inked(image, 14, 32)) << "the body's left side, unit (4, 8)";
    EXPECT_TRUE(inked(image, 19, 22)) << "a pin, unit (6.5, 3)";
    EXPECT_FALSE(inked(image, 22, 32)) << "the body is hollow";
    EXPECT_EQ(image.pixelColor(14, 32), QColor(200, 0, 0));
    EXPECT_TRUE(inkOnlyWithin(image, QRect(8, 18, 28, 30))) << "units 2 to 14 plus the line's half width";
}

TEST(GlyphArtDraw, SymbolFillsItsMaskCentredInTheBox) {
    const Rect box{8, 4, 24, 24};
    const QImage image = paperWith(Glyph::plain(K::upload), box);
    auto mask = GlyphArt::symbolMask(Glyph::plain(K::upload), 24);
    ASSERT_TRUE(mask);
    // The arrow is taller than wide, so its height takes the whole side and fills the box from top
    // to bottom.
    EXPECT_EQ(mask->size.height, 24);
    EXPECT_TRUE(inked(image, 20, 16)) << "the shaft runs through the centre";
    EXPECT_FALSE(inked(image, 12, 22)) << "beside the shaft, below the head";
    // The narrower width is centred and may start between two pixels. Rounding the left edge down
    // and allowing one extra column takes in the partly covered pixels on both sides.
    const double left = box.midX() - mask->size.width / 2;
    EXPECT_TRUE(inkOnlyWithin(image, QRect(static_cast<int>(std::floor(left)), 4,
                                           static_cast<int>(std::ceil(mask->size.width)) + 1, 24)));
}

TEST(GlyphArtDraw, ShrinkingTheMaskKeepsItsInk) {
    // A mask shown at a quarter of its pixels (a plain screen) must keep its ink: sampled pixel by pixel,
    // thin strokes and small holes would come and go with the position. Measured as total coverage.
    for (const Glyph& glyph :
         {Glyph::plain(K::gpu), Glyph::machine(MachineKind::pro), Glyph::plain(K::upload)}) {
        for (double side : {10.5, 12.0, 17.0}) {
            auto mask = GlyphArt::symbolMask(glyph, side);
            ASSERT_TRUE(mask);
            double maskInk = 0;
            for (int y = 0; y < mask->image.height(); ++y) {
                for (int x = 0; x < mask->image.width(); ++x) {
                    maskInk += mask->image.constScanLine(y)[x] / 255.0;
                }
            }
            // Coverage scales with area. A mask 40 pixels long shown 10 points long shrinks to a
            // quarter each way, so its summed ink should fall to a sixteenth.
            const double expected =
                maskInk * mask->size.width * mask->size.height / (mask->image.width() * mask->image.height());
            QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            {
                // The inner scope ends the painter before the pixels are read.
                QPainter painter(&image);
                // The fractional corner keeps strokes off the pixel grid, where poor sampling
                // would show. The largest case ends at 0.6 + 17 = 17.6, well inside 24, so no ink
                // is clipped.
                GlyphArt::draw(glyph, {0.3, 0.6, side, side}, painter, Qt::black);
            }
            double shown = 0;
            for (int y = 0; y < 24; ++y) {
                for (int x = 0; x < 24; ++x) {
                    // Black on white lowers red from 255 to 0 in step with coverage, so this adds
                    // up covered pixels, with partial ones as fractions.
                    shown += (255 - image.pixelColor(x, y).red()) / 255.0;
                }
            }
            EXPECT_NEAR(shown, expected, expected * 0.06) << *glyph.symbol() << " at " << side;
        }
    }
}
