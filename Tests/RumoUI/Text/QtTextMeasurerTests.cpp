// Properties of the real fonts through the typesetter: equal digits, Chinese coverage, tenth-point sizes,
// and drawing the very line that was measured where the metrics say it lies.
#include "RumoUI/Text/FontCheck.h"
#include "RumoUI/Text/QtTextMeasurer.h"
#include "RumoUI/Text/Typesetter.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace rumo::ui;

namespace {

// A fresh cache for each test, so nothing measured by an earlier one is reused.
class RealFonts : public ::testing::Test {
protected:
    void SetUp() override { Typesetter::trim(); }
};

} // namespace

TEST_F(RealFonts, NotoSansIsInstalled) {
    // The other tests measure real glyphs, so a missing font would upset them in less obvious
    // ways; this one reports it by name.
    EXPECT_TRUE(panelFamilyResolves()) << panelFamilyMissing;
}

// With equal advances a changing number keeps its width, so the text around it does not shift as
// the digits change.
TEST_F(RealFonts, AllTenDigitsShareOneAdvanceInEveryPanelFont) {
    for (double scale : {0.75, 1.0, 1.3, 2.0}) {
        for (double base : {17.0, 12.0, 10.5, 10.0, 8.5}) {
            for (double weight : {FontSpec::regular, FontSpec::medium, FontSpec::semibold}) {
                // Sizes are rounded to a tenth of a point: 8.5 * 0.75 = 6.375 becomes 6.4.
                FontSpec fontSpec{std::round(base * scale * 10) / 10, weight};
                SCOPED_TRACE(std::to_string(fontSpec.size) + " pt, weight " + std::to_string(weight));
                double zero = Typesetter::line("0", fontSpec).width;
                EXPECT_GT(zero, 0);
                for (char digit = '1'; digit <= '9'; ++digit) {
                    // Exact comparison is intended: even a tiny difference between digits would
                    // add up over a longer number.
                    EXPECT_EQ(Typesetter::line(std::string(1, digit), fontSpec).width, zero) << digit;
                }
            }
        }
    }
}

TEST_F(RealFonts, ChineseResolvesToAFaceThatHasItsCharacters) {
    const QString text = QStringLiteral("内存压力 正常");
    Typesetter::Line line = Typesetter::line(text.toStdString(), {12, FontSpec::semibold});
    ASSERT_TRUE(line.layout);
    QList<QGlyphRun> runs = line.layout->glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    // Glyph index 0 is the font's missing-glyph placeholder, so finding it means that some
    // character had no face to draw it.
    for (const QGlyphRun& run : runs) {
        EXPECT_FALSE(run.glyphIndexes().contains(0)) << run.rawFont().familyName().toStdString();
    }
    // Steps through UTF-16 units, which works because each character in this text takes a single
    // unit.
    for (QChar c : text) {
        if (c.isSpace()) {
            continue;
        }
        bool covered = false;
        for (const QGlyphRun& run : runs) {
            // Font fallback may split the line into runs with different faces, so it is enough
            // that one of them has the character.
            covered = covered || run.rawFont().supportsCharacter(c);
        }
        EXPECT_TRUE(covered) << QString(c).toStdString();
    }
    // The bound is 64.8 points: six characters of 12 points each, with a tenth taken off as
    // tolerance.
    EXPECT_GT(line.width, 6 * 12 * 0.9); // six whole-em characters and a space
}

TEST_F(RealFonts, TenthsOfAPointMeasureApart) {
    // A size rounded to whole points on the way to the font would make these two widths equal.
    EXPECT_NE(Typesetter::line("CPU 100%", {17.0, FontSpec::semibold}).width,
              Typesetter::line("CPU 100%", {17.1, FontSpec::semibold}).width);
}

TEST_F(RealFonts, MetricsAreWholePointsWithAPositiveDescent) {
    Typesetter::Metrics metrics = Typesetter::metrics({12, FontSpec::regular});
    EXPECT_GT(metrics.descent, 0);
    // A number equal to its own ceiling is whole, so these two lines check the rounding without
    // knowing the font's raw figures.
    EXPECT_EQ(metrics.ascent, std::ceil(metrics.ascent));
    EXPECT_EQ(metrics.descent, std::ceil(metrics.descent));
    EXPECT_GT(metrics.capHeight, 12 * 0.5);
    EXPECT_LT(metrics.capHeight, metrics.ascent);
    EXPECT_LT(metrics.ascent + metrics.descent, 12 * 2);
}

TEST_F(RealFonts, WidthCountsTrailingSpaces) {
    FontSpec fontSpec{12, FontSpec::regular};
    // Trailing spaces are easily dropped by text layout, which would make a measured run narrower
    // than the space it should take up.
    EXPECT_GT(Typesetter::line("ab  ", fontSpec).width, Typesetter::line("ab", fontSpec).width);
}

TEST_F(RealFonts, TrimBuildsANewLineOfTheSameWidth) {
    FontSpec fontSpec{10.5, FontSpec::semibold};
    Typesetter::Line before = Typesetter::line("Rumo · 内存", fontSpec);
    EXPECT_EQ(Typesetter::line("Rumo · 内存", fontSpec).layout, before.layout); // cached
    Typesetter::trim();
    Typesetter::Line after = Typesetter::line("Rumo · 内存", fontSpec);
    // A different layout shows that the cache was really emptied, while the equal width shows that
    // rebuilding is repeatable.
    EXPECT_NE(after.layout, before.layout);
    EXPECT_EQ(after.width, before.width);
}

// Drawn in the pen's colour, at the measured size, inside the run's frame.
TEST_F(RealFonts, DrawsTheMeasuredLineInsideItsFrameInThePenColour) {
    FontSpec fontSpec{17, FontSpec::semibold};
    const std::string text = "Hg 42";
    double x = 6.5;
    double baseline = 30;
    QImage image(160, 48, QImage::Format_ARGB32_Premultiplied);
    // Starts fully transparent, so every pixel with any alpha afterwards is ink from the text.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        painter.setPen(QColor(200, 0, 0));
        Typesetter::draw(painter, text, fontSpec, x, baseline);
    }
    double width = Typesetter::line(text, fontSpec).width;
    Typesetter::Metrics metrics = Typesetter::metrics(fontSpec);

    // The bounds start inside out, so the first inked pixel sets all four. If nothing is drawn,
    // right stays at -1, which the assertion below relies on.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    int strongest = 0;
    QColor strongestColour;
    for (int py = 0; py < image.height(); ++py) {
        for (int px = 0; px < image.width(); ++px) {
            QColor colour = image.pixelColor(px, py);
            if (colour.alpha() == 0) {
                continue;
            }
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
            // Edge pixels are antialiased and partly transparent, and premultiplied storage loses
            // colour precision there, so the colour is judged at the most opaque pixel.
            if (colour.alpha() > strongest) {
                strongest = colour.alpha();
                strongestColour = colour;
            }
        }
    }
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_GE(left, std::floor(x) - 1);
    // One pixel of slack on each side allows for antialiasing and for the fractional start at 6.5.
    EXPECT_LE(right, x + width + 1);
    EXPECT_GT(right, x + width * 0.8); // the ink spans the measured width, not a tenth or ten times it
    EXPECT_GE(top, baseline - metrics.ascent - 1);
    EXPECT_LE(bottom, baseline + metrics.descent + 1);
    EXPECT_LT(top, baseline - metrics.capHeight + 1); // "H" reaches the cap height above the baseline
    // A stroke at this size and weight must cover at least one pixel completely, and at full alpha
    // the stored colour is exact.
    EXPECT_EQ(strongest, 255);
    EXPECT_EQ(strongestColour.rgb(), QColor(200, 0, 0).rgb());
}
