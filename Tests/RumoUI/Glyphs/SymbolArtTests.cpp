/*
 * Checks the symbol drawings both as a list of names and as rendered alpha masks. Each test looks
 * its drawing up by name; those that render ask it for an image at a point size and weight and
 * then measure pixels, with inkIn summing the alpha and edgesClear probing the border. The tests
 * share only the constant name set, so they can run in any order.
 */
#include "RumoUI/Glyphs/SymbolArt.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace rumo::ui;

namespace {

// Every symbol name the interface asks for: the glyphs', the control discs' and the panel buttons'.
const std::set<std::string> wanted{"laptopcomputer",
                                   "macmini",
                                   "macstudio",
                                   "desktopcomputer",
                                   "macpro.gen3",
                                   "square.stack.3d.up",
                                   "arrow.down",
                                   "arrow.up",
                                   "powerplug",
                                   "bolt.fill",
                                   "arrow.up.arrow.down",
                                   "list.bullet",
                                   "pin",
                                   "pin.fill",
                                   "menubar.rectangle",
                                   "alternatingcurrent",
                                   "eye",
                                   "eye.slash",
                                   "power",
                                   "arrow.up.left.and.arrow.down.right",
                                   "chevron.up",
                                   "chevron.down",
                                   "circle",
                                   "minus"};

// Reads one byte per pixel, so the mask must be an 8-bit format such as Alpha8. A null image has
// no rows and gives 0.
int inkIn(const QImage& mask) {
    int total = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            total += mask.constScanLine(y)[x];
        }
    }
    return total;
}

// A null image passes, as neither loop runs, so callers must rule that out first.
bool edgesClear(const QImage& mask) {
    for (int x = 0; x < mask.width(); ++x) {
        if (mask.constScanLine(0)[x] || mask.constScanLine(mask.height() - 1)[x]) {
            return false;
        }
    }
    for (int y = 0; y < mask.height(); ++y) {
        if (mask.constScanLine(y)[0] || mask.constScanLine(y)[mask.width() - 1]) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(SymbolArt, DrawsEveryNameTheInterfaceUses) {
    std::set<std::string> drawn;
    for (auto name : SymbolArt::names()) {
        drawn.emplace(name);
        EXPECT_NE(SymbolArt::named(name), nullptr) << name;
    }
    // Comparing whole sets fails on a missing name as well as on one drawn but not listed in
    // wanted. A duplicate in names() would go unnoticed here.
    EXPECT_EQ(drawn, wanted);
    EXPECT_EQ(SymbolArt::named("laptopcomputer.fill"), nullptr);
    EXPECT_EQ(SymbolArt::named(""), nullptr);
}

TEST(SymbolArt, RendersAtFourTimesThePointSizeWithNothingCutOff) {
    for (auto name : SymbolArt::names()) {
        const SymbolArt& art = *SymbolArt::named(name);
        for (double points : {11.0, 24.0}) {
            const QImage image = art.image(points, SymbolWeight::semibold);
            ASSERT_FALSE(image.isNull()) << name;
            EXPECT_EQ(image.format(), QImage::Format_Alpha8);
            // The box is measured in 24ths of the point size and rounded up so that no fraction of
            // a pixel is lost: a box 20 wide at 11 points gives 36.67, hence 37 pixels.
            EXPECT_EQ(image.width(), static_cast<int>(std::ceil(art.box.width * points * 4 / 24))) << name;
            EXPECT_EQ(image.height(), static_cast<int>(std::ceil(art.box.height * points * 4 / 24))) << name;
            EXPECT_TRUE(edgesClear(image)) << name << " reaches the edge of its box at " << points;
            EXPECT_GT(inkIn(image), 0) << name;
        }
    }
}

TEST(SymbolArt, HeavierWeightsInkMore) {
    const SymbolArt& arrow = *SymbolArt::named("arrow.up");
    // The same drawing at the same size each time, so only the weight can change the sum.
    const int regular = inkIn(arrow.image(12, SymbolWeight::regular));
    const int semibold = inkIn(arrow.image(12, SymbolWeight::semibold));
    const int bold = inkIn(arrow.image(12, SymbolWeight::bold));
    EXPECT_LT(regular, semibold);
    EXPECT_LT(semibold, bold);
}

TEST(SymbolArt, SizesNoBitmapCanHold) {
    const SymbolArt& art = *SymbolArt::named("circle");
    EXPECT_TRUE(art.image(0, SymbolWeight::semibold).isNull());
    EXPECT_TRUE(art.image(-1, SymbolWeight::semibold).isNull());
    // NaN fails every ordered comparison, so a plain "points <= 0" test would not catch it.
    EXPECT_TRUE(art.image(std::nan(""), SymbolWeight::semibold).isNull());
    EXPECT_TRUE(art.image(1e9, SymbolWeight::semibold).isNull());
    // Rounding up still leaves at least one pixel here, so tiny positive sizes stay valid.
    EXPECT_FALSE(art.image(0.5, SymbolWeight::semibold).isNull());
}

TEST(SymbolArt, SlashedEyeKeepsAGapBesideItsSlash) {
    // Where the slash crosses the eye's outline, the erased band leaves clear pixels on both sides of it.
    const QImage plain = SymbolArt::named("eye")->image(24, SymbolWeight::semibold);
    const QImage slashed = SymbolArt::named("eye.slash")->image(24, SymbolWeight::semibold);
    // The loop below reads both images at the same coordinates, which needs equal sizes.
    ASSERT_EQ(plain.size(), slashed.size());
    int cleared = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            // Adds 1 for a pixel that is nearly opaque in the plain eye and fully clear in the
            // slashed one; the threshold of 200 leaves out the faint antialiased rims.
            cleared += plain.constScanLine(y)[x] > 200 && slashed.constScanLine(y)[x] == 0;
        }
    }
    EXPECT_GT(cleared, 20);
}
