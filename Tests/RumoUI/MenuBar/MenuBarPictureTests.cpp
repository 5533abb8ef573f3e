// Widths and layout of the menu-bar strip over the fake measurer (every character half the font size wide,
// cap height 11/16 of it; it draws no text, so the pixels seen are the icons'); the icons are the real ones.
#include "RumoUI/Glyphs/GlyphArt.h"
#include "RumoUI/MenuBar/MenuBarPicture.h"
#include "Support/FakeMeasurer.h"

#include <QColorSpace>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rumo;
using namespace rumo::ui;
using Entry = MenuBarPicture::Entry;
using M = MenuBarMetric;

namespace {

const Format::Quantity twelvePercent{"12", "%", "%"}; // 2 x 6 + 0.5 + 5 = 17.5 wide under the fake

// The leftmost pixel column with any ink, or -1.
int firstInkColumn(const QImage& image, int from = 0) {
    // Columns are the outer loop, so the first pixel found is in the leftmost inked column,
    // whatever its row. Both `from` and the result are pixel columns, not points: at scale 2,
    // point 40 is column 80.
    for (int x = from; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                return x;
            }
        }
    }
    return -1;
}

// The strongest alpha in a rectangle of points.
int maxAlpha(const QImage& image, double x, double y, double width, double height) {
    const double scale = image.devicePixelRatio();
    int most = 0;
    // Edges are turned into pixels by the image's own ratio and clamped to its bounds, so callers
    // may pass a width or height that runs past the picture. The far edge is exclusive: at scale
    // 2, a strip from 13.5 that is 1 point wide covers columns 27 and 28. A rectangle wholly
    // outside gives 0, just as a transparent one does.
    for (int py = std::max(0, static_cast<int>(y * scale));
         py < std::min(image.height(), static_cast<int>((y + height) * scale)); ++py) {
        for (int px = std::max(0, static_cast<int>(x * scale));
             px < std::min(image.width(), static_cast<int>((x + width) * scale)); ++px) {
            most = std::max(most, qAlpha(image.pixel(px, py)));
        }
    }
    return most;
}

// GoogleTest builds a new fixture for each test, so the fake measurer is created before each body
// and destroyed after it. The exact widths below hold only for its fixed-width characters.
class MenuBarPictureTest : public ::testing::Test {
protected:
    rumo::testing::UsingFakeMeasurer fake;
};

} // namespace

TEST_F(MenuBarPictureTest, IconWidths) {
    EXPECT_EQ(MenuBarPicture::iconWidth(M::cpu), 13.5);
    EXPECT_EQ(MenuBarPicture::iconWidth(M::memory), 12.5);
    // These icons have no fixed width to compare with: it is the width of the 12-point mask,
    // rounded to the nearest half point. A mask 10.3 wide would give round(20.6) / 2 = 10.5.
    for (M metric : {M::gpu, M::download, M::upload, M::power}) {
        auto mask = GlyphArt::symbolMask(MenuBarPicture::glyph(metric), 12);
        ASSERT_TRUE(mask);
        const double width = MenuBarPicture::iconWidth(metric);
        EXPECT_EQ(width, std::round(2 * mask->size.width) / 2) << rawValue(metric);
        EXPECT_GT(width, 0);
        EXPECT_LE(width, 12);
    }
}

TEST_F(MenuBarPictureTest, FigureWidths) {
    EXPECT_EQ(MenuBarPicture::figureWidth(twelvePercent), 17.5);
    // Only the short unit takes up room: 3 x 6 + 0.5 + 5 = 23.5 with "M", where "MB/s" would need
    // 38.5.
    EXPECT_EQ(MenuBarPicture::figureWidth(Format::Quantity{"1.5", "MB/s", "M"}), 23.5);
    EXPECT_EQ(MenuBarPicture::figureWidth(std::nullopt), 6) << "the en dash alone";
}

TEST_F(MenuBarPictureTest, WidthOfOneToThreeEntries) {
    EXPECT_EQ(MenuBarPicture::width({}), 14);
    // The strip is 7 points of margin at each end plus room, icon and a 3.5-point gap: 14 + 30 +
    // 13.5 + 3.5 = 61.
    EXPECT_EQ(MenuBarPicture::width({Entry{M::cpu, twelvePercent, 30}}), 61);
    EXPECT_EQ(MenuBarPicture::width({Entry{M::cpu, std::nullopt, 30}}), 61)
        << "the room decides, not the figure";

    const double gpu = MenuBarPicture::iconWidth(M::gpu);
    const double two = 14 + 8 + (30 + 13.5 + 3.5) + (25 + 12.5 + 3.5);
    EXPECT_EQ(MenuBarPicture::width({Entry{M::cpu, std::nullopt, 30}, Entry{M::memory, std::nullopt, 25}}),
              std::ceil(two));
    // The first two entries come to 110 points, a whole number. The 20.25 room makes this sum end
    // in a quarter or three quarters, since icon widths are multiples of a half, so here the
    // rounding up shows.
    EXPECT_EQ(MenuBarPicture::width({Entry{M::cpu, std::nullopt, 30}, Entry{M::memory, std::nullopt, 25},
                                     Entry{M::gpu, std::nullopt, 20.25}}),
              std::ceil(two + 8 + 20.25 + gpu + 3.5))
        << "8 points between each pair, the sum rounded up";

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A room that is not a number or is negative counts as 0, leaving 14 + 13.5 + 3.5 = 31.
    EXPECT_EQ(MenuBarPicture::width({Entry{M::cpu, std::nullopt, nan}}), 31) << "no room at all";
    EXPECT_EQ(MenuBarPicture::width({Entry{M::cpu, std::nullopt, -10}}), 31);
}

TEST_F(MenuBarPictureTest, PixelSizeFollowsTheScale) {
    const std::vector<Entry> one{Entry{M::cpu, twelvePercent, 30}}; // 61 points
    struct Case {
        double scale;
        QSize pixels;
    };
    // The middle case shows fractional pixels rounding up to a whole one: 61 x 1.5 = 91.5 becomes
    // 92.
    for (Case c : {Case{1, {61, 22}}, Case{1.5, {92, 33}}, Case{2, {122, 44}}}) {
        auto picture = MenuBarPicture::picture(one, 22, c.scale, Qt::black);
        ASSERT_TRUE(picture) << c.scale;
        EXPECT_EQ(picture->size(), c.pixels) << c.scale;
        EXPECT_EQ(picture->devicePixelRatio(), c.scale);
        EXPECT_EQ(picture->format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(picture->colorSpace(), QColorSpace(QColorSpace::SRgb));
    }
    // No entries is still a valid picture, not a failure: just the two margins, with no ink.
    auto empty = MenuBarPicture::picture({}, 22, 1, Qt::black);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), QSize(14, 22));
    EXPECT_EQ(firstInkColumn(*empty), -1);
    EXPECT_EQ(MenuBarPicture::picture(one, 0.2, 1, Qt::black)->size(), QSize(61, 1)) << "at least one pixel";

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The first pair names the type that the bare braces after it take. The last one is finite and
    // positive, and is refused for its size alone.
    for (auto [height, scale] : {std::pair{22.0, nan},
                                 {nan, 1.0},
                                 {0.0, 1.0},
                                 {22.0, 0.0},
                                 {22.0, -1.0},
                                 {22.0, infinity},
                                 {1e6, 1.0}}) {
        EXPECT_FALSE(MenuBarPicture::picture(one, height, scale, Qt::black)) << height << " x " << scale;
    }
    // Unlike a NaN or negative room, which shrinks to nothing, an infinite one leaves no usable
    // width, so there is no picture.
    EXPECT_FALSE(MenuBarPicture::picture({Entry{M::cpu, std::nullopt, infinity}}, 22, 1, Qt::black));
}

// The shift is half of the rounded slack: 12.5 rounds to 13, and half of that is 6.5. With the
// 7-point margin the icon starts at 13.5.
TEST_F(MenuBarPictureTest, IconsSitInTheirBoxesInTheGivenColour) {
    // Room 30 for a 17.5-point figure: slack 12.5, shift 6.5, so the icon's 13.5 points start at 13.5. Its
    // 12-point box sits at (14.25, 4.75); the drawing's round-capped pins reach 0.75 past the box.
    auto picture = MenuBarPicture::picture({Entry{M::cpu, twelvePercent, 30}}, 22, 2, Qt::white);
    ASSERT_TRUE(picture);
    EXPECT_EQ(maxAlpha(*picture, 0, 0, 13.5, 22), 0) << "nothing left of the shifted icon";
    EXPECT_EQ(maxAlpha(*picture, 0, 0, 61, 4), 0) << "nothing above the icon row";
    // The box ends at 4.75 + 12 = 16.75 and the pins reach 0.75 further, to 17.5. In the same way
    // they start at 4.75 - 0.75 = 4 above.
    EXPECT_EQ(maxAlpha(*picture, 0, 17.5, 61, 22), 0) << "nothing below it";
    EXPECT_EQ(maxAlpha(*picture, 27, 0, 61, 22), 0) << "nothing right of it: the fake measurer draws no text";
    EXPECT_GT(maxAlpha(*picture, 13.5, 4, 1, 14), 200) << "the left pins reach the icon's edge";
    EXPECT_GT(maxAlpha(*picture, 26, 4, 1, 14), 200) << "the right pins too";
    EXPECT_EQ(maxAlpha(*picture, 18.5, 9.5, 3, 3), 0) << "the chip is hollow";
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) {
            const QRgb pixel = picture->pixel(x, y);
            // QImage::pixel returns the stored premultiplied value for this format, so white at
            // alpha 128 reads as 128 in its colour channels, not 255.
            ASSERT_EQ(qRed(pixel), qAlpha(pixel)) << "white, premultiplied";
            ASSERT_EQ(qBlue(pixel), qAlpha(pixel));
        }
    }
    auto black = MenuBarPicture::picture({Entry{M::cpu, twelvePercent, 30}}, 22, 2, Qt::black);
    EXPECT_EQ(
        qRed(black->pixel(firstInkColumn(*black), 22)) + qGreen(black->pixel(firstInkColumn(*black), 22)), 0);
}

TEST_F(MenuBarPictureTest, FreeRoomShiftsTheFigureByHalf) {
    // 17.5-point figures in rooms of 17.5 and 22.5: the icon moves right by 2.5 points, 5 pixels at scale 2.
    auto tight = MenuBarPicture::picture({Entry{M::download, twelvePercent, 17.5}}, 22, 2, Qt::black);
    auto loose = MenuBarPicture::picture({Entry{M::download, twelvePercent, 22.5}}, 22, 2, Qt::black);
    ASSERT_TRUE(tight && loose);
    // Comparing two pictures cancels any blank space at the left of the icon's drawing, so the
    // test need not know where its ink begins.
    EXPECT_EQ(firstInkColumn(*loose) - firstInkColumn(*tight), 5);

    // A figure wider than its room is not shifted back: it starts where a figure that fits would.
    auto wide = MenuBarPicture::picture({Entry{M::download, Format::Quantity{"1234", "%", "%"}, 17.5}}, 22, 2,
                                        Qt::black);
    // "1234%" is 4 x 6 + 0.5 + 5 = 29.5 wide in a room of 17.5. The negative slack counts as 0,
    // which is exactly the slack of the tight picture.
    EXPECT_EQ(firstInkColumn(*wide), firstInkColumn(*tight));
}

TEST_F(MenuBarPictureTest, TheRoomNotTheFigurePlacesTheNextEntry) {
    // The scan starts at point 40 to skip the first icon, which reaches furthest right with the
    // dash: slack 24, shift 12, so it ends at 7 + 12 + 13.5 = 32.5. The second figure fills its
    // room exactly, so its own icon is not shifted.
    auto second = [](std::optional<Format::Quantity> figure) {
        auto picture = MenuBarPicture::picture(
            {Entry{M::cpu, std::move(figure), 30}, Entry{M::memory, twelvePercent, 17.5}}, 22, 2, Qt::black);
        // The second icon begins after the first entry's room: 7 + 30 + 13.5 + 3.5 + 8 = 62 points.
        return firstInkColumn(*picture, 2 * 40);
    };
    // The figures tried are 11.5, 23.5 and 6 points wide, so the first icon moves each time while
    // the second must stay put.
    const int narrow = second(Format::Quantity{"1", "%", "%"});
    EXPECT_EQ(narrow, second(Format::Quantity{"100", "%", "%"}));
    EXPECT_EQ(narrow, second(std::nullopt));
    EXPECT_EQ(narrow, 2 * 62) << "the memory drawing spans its whole 12.5 points";
}
