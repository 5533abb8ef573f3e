// Renders the logo, every glyph and every symbol into PNG files under the build folder for people to look at,
// probing a few pixels of each. The files stay after the run.
#include "RumoUI/Glyphs/GlyphArt.h"
#include "RumoUI/Glyphs/Logo.h"
#include "RumoUI/Glyphs/SymbolArt.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace rumo;
using namespace rumo::ui;

namespace {

using K = Glyph::Kind;

const QColor ink(0x1A, 0x20, 0x36);
const QColor paper(Qt::white);

// RUMO_BINARY_DIR is joined to the text at compile time, so it must be defined as a quoted string.
// mkpath creates missing parent folders and accepts a folder that already exists.
QString pictures() {
    const QString folder = QStringLiteral(RUMO_BINARY_DIR "/pictures/glyphs");
    QDir().mkpath(folder);
    return folder;
}

// A failed save is reported without ending the calling test, so its pixel checks still run.
void save(const QImage& image, const QString& name) {
    const QString path = pictures() + "/" + name + ".png";
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

struct NamedGlyph {
    std::string name;
    Glyph glyph;
};

// The names go into file names as well as captions, so they must be unique: two alike would
// overwrite each other's pictures.
const std::vector<NamedGlyph> everyGlyph{
    {"machine-unknown", Glyph::machine(std::nullopt)},
    {"machine-laptop", Glyph::machine(MachineKind::laptop)},
    {"machine-mini", Glyph::machine(MachineKind::mini)},
    {"machine-studio", Glyph::machine(MachineKind::studio)},
    {"machine-iMac", Glyph::machine(MachineKind::iMac)},
    {"machine-pro", Glyph::machine(MachineKind::pro)},
    {"cpu", Glyph::plain(K::cpu)},
    {"gpu", Glyph::plain(K::gpu)},
    {"memory", Glyph::plain(K::memory)},
    {"temperature", Glyph::plain(K::temperature)},
    {"download", Glyph::plain(K::download)},
    {"upload", Glyph::plain(K::upload)},
    {"adapter", Glyph::plain(K::adapter)},
    {"power", Glyph::plain(K::power)},
    {"process", Glyph::plain(K::process)},
};

// A glyph on white in a square image of `side` points at `scale` pixels per point.
QImage glyphPicture(const Glyph& glyph, double side, double scale) {
    // Rounded up so that a fractional size loses no edge: 10.5 points at 2 pixels each give 21
    // pixels, 48 at 1 give 48.
    const int pixels = static_cast<int>(std::ceil(side * scale));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // Must be set before the painter opens. The painter then works in points, and a box of `side`
    // points fills the whole image.
    image.setDevicePixelRatio(scale);
    image.fill(paper);
    QPainter painter(&image);
    GlyphArt::draw(glyph, {0, 0, side, side}, painter, ink);
    return image;
}

// The ink's red is 26 and the paper's 255, so the cut at 128 asks for a bit more than half
// coverage.
bool isInk(const QColor& color) {
    return color.red() < 128;
}

// A drawn glyph's unit point, in device pixels of a picture of that side and scale.
QPoint unitPixel(double side, double scale, double ux, double uy) {
    // The outline's middle, unit (8, 8), falls on the picture's middle, and one unit is a twelfth
    // of the side. For side 48 at scale 1, u = 4 and the origin is 24 - 32 = -8, so unit (4, 8) is
    // pixel (8, 24). For side 10.5 at scale 2, u = 0.875 and the origin is -1.75, so the same unit
    // is (3.5, 10.5), floored to (3, 10).
    const double u = side / 12;
    const double origin = side / 2 - 8 * u;
    return {static_cast<int>(std::floor((origin + ux * u) * scale)),
            static_cast<int>(std::floor((origin + uy * u) * scale))};
}

// A trimmed mask has ink in its first and last row and column.
bool inkOnEveryEdge(const QImage& mask) {
    // Rows are read as raw bytes, so the mask must hold one alpha byte per pixel.
    auto row = [&](int y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (mask.constScanLine(y)[x] >= GlyphArt::inkAlpha) {
                return true;
            }
        }
        return false;
    };
    auto column = [&](int x) {
        for (int y = 0; y < mask.height(); ++y) {
            if (mask.constScanLine(y)[x] >= GlyphArt::inkAlpha) {
                return true;
            }
        }
        return false;
    };
    // Needs a mask of at least one pixel: a height of 0 would ask for row -1.
    return row(0) && row(mask.height() - 1) && column(0) && column(mask.width() - 1);
}

// Blends each channel in a straight line, from a at t = 0 to b at t = 1. The result is opaque
// whatever the alpha of the inputs.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Alpha is compared too, so a see-through pixel of the right colour still fails.
void expectColour(const QColor& actual, const QColor& expected, int tolerance, const std::string& where) {
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << where;
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << where;
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << where;
    EXPECT_NEAR(actual.alpha(), expected.alpha(), tolerance) << where;
}

} // namespace

TEST(GlyphPictures, LogoAtThreeSizes) {
    const QColor dusk(0x34, 0x40, 0x6B), night(0x1A, 0x20, 0x36), cream(0xF5, 0xF2, 0xEA);
    const QColor face(0xE7, 0xE3, 0xD9), amber(0xE9, 0xA9, 0x3B);
    for (int n : {16, 64, 512}) {
        auto icon = Logo::appIcon(n);
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->size(), QSize(n, n));
        save(*icon, QString("logo-%1").arg(n));
        // The pixel holding a design point, and the sky's colour at that pixel's centre.
        auto at = [&](double x, double y) {
            // Design coordinates run from 0 to 100 and are cut down to a pixel index. At 512, 99.9
            // gives 511, the last pixel; 100 would give 512, outside the image.
            return icon->pixelColor(static_cast<int>(x * n / 100), static_cast<int>(y * n / 100));
        };
        auto sky = [&](double y) {
            // The gradient is compared at the centre of the pixel, not at the point asked for,
            // since a pixel covers many design units at small sizes. At n = 16, y = 35 falls in
            // row 5, whose centre is 5.5 x 100 / 16 = 34.375; the blend is then (34.375 - 9.8) /
            // 80.4, about 0.31.
            const double centre = (std::floor(y * n / 100) + 0.5) * 100 / n;
            return mix(dusk, night, (centre - 9.8) / 80.4);
        };
        const std::string size = std::to_string(n) + " px";
        EXPECT_EQ(at(0, 0).alpha(), 0) << size << ": outside the rounded square";
        EXPECT_EQ(at(99.9, 99.9).alpha(), 0) << size;
        EXPECT_EQ(at(12, 12).alpha(), 0) << size << ": cut off by the corner's curve";
        // The gradient near its four corners, clear of the stars and the figure.
        expectColour(at(14, 35), sky(35), 3, size + " upper left");
        expectColour(at(86, 35), sky(35), 3, size + " upper right");
        expectColour(at(14, 75), sky(75), 3, size + " lower left");
        expectColour(at(86, 75), sky(75), 3, size + " lower right");
        // At 16 pixels one pixel spans 6.25 design units, so the details of the figure run into
        // each other and have no pure colour to probe.
        if (n >= 64) {
            expectColour(at(50, 14), sky(14), 3, size + " top");
            expectColour(at(50, 50), face, 2, size + " face");
            expectColour(at(49.5, 55.5), amber, 2, size + " nose");
            expectColour(at(50, 80), cream, 2, size + " body");
            // The eye is about two units wide, little more than a pixel at 64, so its pixel may
            // take in some of the face. That calls for the much wider tolerance.
            expectColour(at(39.5, 50.7), night, 40, size + " eye");
        }
    }
    // The star should be 70% cream over the sky behind it. That sky is hidden, so it is sampled 33
    // pixels higher in the same column. This is 6.4 design units, about 8% of the gradient, a
    // shift that the tolerance of 12 absorbs.
    expectColour(Logo::appIcon(512)->pixelColor(388, 133),
                 mix(Logo::appIcon(512)->pixelColor(388, 100), cream, 0.7), 12, "the brighter star");
    EXPECT_FALSE(Logo::appIcon(0));
    EXPECT_FALSE(Logo::appIcon(-5));
}

TEST(GlyphPictures, LogoIsOneDesignAtEverySize) {
    // The large icon scaled down matches the small one drawn directly. Not exactly: at 16 pixels the eyes are
    // a third of a pixel wide and the corners' curves a few pixels long, where the painter's coverage is
    // coarse.
    const QImage large = Logo::appIcon(1024)->scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage small = *Logo::appIcon(16);
    // Two measures, because each misses what the other finds: the worst difference shows a single
    // wrong pixel, the total a slight shift spread over the whole icon.
    int worst = 0, total = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb a = large.pixel(x, y), b = small.pixel(x, y); // premultiplied: no colour without alpha
            for (int d :
                 {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b), qAlpha(a) - qAlpha(b)}) {
                worst = std::max(worst, std::abs(d));
                total += std::abs(d);
            }
        }
    }
    EXPECT_LE(worst, 40);
    // 16 x 16 pixels with 4 channels make 1024 values, so a mean of 3 allows a total of 3072.
    EXPECT_LE(total / (16.0 * 16 * 4), 3.0) << "mean difference per channel";
}

TEST(GlyphPictures, EveryGlyphAtTwoSizes) {
    for (const auto& [name, glyph] : everyGlyph) {
        // The pictures come out 21 and 48 pixels wide. The width goes into the file name, so the
        // two sizes of a glyph do not overwrite each other.
        for (auto [side, scale] : {std::pair{10.5, 2.0}, std::pair{48.0, 1.0}}) {
            const QImage image = glyphPicture(glyph, side, scale);
            save(image, QString("glyph-%1-%2").arg(QString::fromStdString(name)).arg(image.width()));
            const std::string where = name + " at " + std::to_string(image.width()) + " px";
            bool anyInk = false;
            for (int y = 0; y < image.height() && !anyInk; ++y) {
                for (int x = 0; x < image.width() && !anyInk; ++x) {
                    anyInk = isInk(image.pixelColor(x, y));
                }
            }
            EXPECT_TRUE(anyInk) << where;
            // Meant for outlined glyphs, whose unit coordinates are fixed. Symbol glyphs are
            // fitted by their mask's size, so the unit grid says nothing about where their strokes
            // fall.
            auto inkAtUnit = [&](double ux, double uy) {
                const QPoint p = unitPixel(side, scale, ux, uy);
                return isInk(image.pixelColor(p));
            };
            const QPoint centre(image.width() / 2, image.height() / 2);
            switch (glyph.kind) {
            case K::cpu:
                EXPECT_TRUE(inkAtUnit(4, 8)) << where << ": the body's side";
                EXPECT_FALSE(inkAtUnit(8, 8)) << where << ": hollow";
                break;
            case K::memory:
                EXPECT_TRUE(inkAtUnit(8, 5)) << where << ": the stick's top edge";
                EXPECT_TRUE(inkAtUnit(11, 12.5)) << where << ": a pin";
                EXPECT_FALSE(inkAtUnit(8, 8)) << where;
                break;
            case K::temperature:
                EXPECT_TRUE(inkAtUnit(6.4, 6)) << where << ": the stem";
                EXPECT_FALSE(inkAtUnit(8, 11.4)) << where << ": the bulb is an outline";
                break;
            case K::process:
                EXPECT_TRUE(inkAtUnit(8, 10.4)) << where << ": the hub";
                EXPECT_TRUE(inkAtUnit(13.5, 8)) << where << ": a tooth";
                EXPECT_FALSE(inkAtUnit(8, 8)) << where;
                break;
            // These symbols have a stroke through the middle, so the centre pixel can be probed at
            // both sizes without knowing the mask's shape.
            case K::download:
            case K::upload:
            case K::power:
                EXPECT_TRUE(isInk(image.pixelColor(centre))) << where << ": the centre stroke";
                break;
            // The machines, the GPU and the adapter have no probe point of their own; for them the
            // search for some ink above is the whole check.
            default:
                break;
            }
        }
    }
}

namespace {

// A mask's coverage in the ink colour.
QImage inkOf(const QImage& mask) {
    // Starts as a solid sheet of ink. DestinationIn then multiplies it by the mask's alpha, which
    // leaves the ink's colour with the mask's coverage.
    QImage tinted(mask.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(ink);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    return tinted;
}

// A mask at its display size, centred in a square box.
void drawCentred(QPainter& painter, const SymbolMask& mask, const QRectF& box) {
    // The target keeps the exact fractional size, so the mask stays centred even when its pixels
    // are rounded below.
    const QRectF target(box.center().x() - mask.size.width / 2, box.center().y() - mask.size.height / 2,
                        mask.size.width, mask.size.height);
    // The mask has several pixels per point, so it is shrunk smoothly first instead of leaving the
    // whole reduction to the painter. A mask of 12 by 7.6 is resized to 12 by 8 pixels, then drawn
    // into the 12 by 7.6 target.
    painter.drawImage(target, inkOf(mask.image)
                                  .scaled(qRound(mask.size.width), qRound(mask.size.height),
                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The length is passed along because a string_view need not end in a null character.
QString nameOf(std::string_view symbol) {
    return QString::fromUtf8(symbol.data(), static_cast<qsizetype>(symbol.size()));
}

} // namespace

TEST(GlyphPictures, EverySymbolAtTwoSizes) {
    for (auto symbol : SymbolArt::names()) {
        for (double points : {12.0, 40.0}) {
            auto mask = GlyphArt::namedMask(symbol, points);
            ASSERT_TRUE(mask) << symbol;
            EXPECT_EQ(std::max(mask->size.width, mask->size.height), points) << symbol;
            EXPECT_TRUE(inkOnEveryEdge(mask->image)) << symbol << ": trimmed to its ink";
            // The mask at its own pixels, four per point, ink on paper.
            QImage picture(mask->image.size() + QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
            picture.fill(paper);
            // The unnamed painter ends with this statement, so the picture is complete before it
            // is saved. The offset of 4 centres the mask in a picture 8 pixels larger each way.
            QPainter(&picture).drawImage(4, 4, inkOf(mask->image));
            save(picture, QString("symbol-%1-%2").arg(nameOf(symbol)).arg(points));
        }
    }
}

TEST(GlyphPictures, ContactSheet) {
    // Every symbol, then every glyph, each large and beside it at about the panel's size; the logo below.
    const auto names = SymbolArt::names();
    const int cell = 96, columns = 6;
    // Rounds up so that a partly filled row still gets its space: 7 names in 6 columns need (7 +
    // 5) / 6 = 2 rows.
    const int symbolRows = static_cast<int>((names.size() + columns - 1) / columns);
    const int glyphRows = static_cast<int>((everyGlyph.size() + columns - 1) / columns);
    // The extra 144 pixels hold the logo strip: the largest icon, 128, with 8 above and 8 below.
    QImage sheet(columns * cell, (symbolRows + glyphRows) * cell + 144, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(paper);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont label("DejaVu Sans");
    label.setPixelSize(9);
    painter.setFont(label);
    painter.setPen(Qt::darkGray);
    // Cells fill row by row: index 7 is column 1 of row 1, at (96, 96).
    auto cellAt = [&](std::size_t index) {
        return QPoint(static_cast<int>(index % columns) * cell, static_cast<int>(index / columns) * cell);
    };
    auto caption = [&](QPoint at, const QString& text) {
        // Captions sit in rows 80 to 94 of the cell, below the large picture, which ends at 8 + 56
        // = 64.
        painter.drawText(QRectF(at.x(), at.y() + cell - 16, cell, 14), Qt::AlignCenter, text);
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QPoint at = cellAt(i);
        // Across the 96-pixel cell, the large picture takes 8 to 64 and the small one 70 to 82, so
        // they never touch.
        drawCentred(painter, *GlyphArt::namedMask(names[i], 56), QRectF(at.x() + 8, at.y() + 8, 56, 56));
        drawCentred(painter, *GlyphArt::namedMask(names[i], 12), QRectF(at.x() + 70, at.y() + 8, 12, 12));
        caption(at, nameOf(names[i]));
    }
    for (std::size_t i = 0; i < everyGlyph.size(); ++i) {
        // Skips all cells of the symbol rows, including empty ones at the end of the last, so that
        // glyphs begin on a row of their own.
        const QPoint at = cellAt(i + static_cast<std::size_t>(symbolRows * columns));
        GlyphArt::draw(everyGlyph[i].glyph, {at.x() + 8.0, at.y() + 8.0, 56, 56}, painter, ink);
        GlyphArt::draw(everyGlyph[i].glyph, {at.x() + 70.0, at.y() + 8.0, 12, 12}, painter, ink);
        caption(at, QString::fromStdString(everyGlyph[i].name));
    }
    // The icons start at x = 8, 144, 216 and 256, each 8 pixels after the one before, and end at
    // 272, well within the sheet's 576.
    int x = 8;
    for (int pixels : {128, 64, 32, 16}) {
        painter.drawImage(x, (symbolRows + glyphRows) * cell + 8, *Logo::appIcon(pixels));
        x += pixels + 8;
    }
    // The painter would otherwise live until the end of the test, so it is ended by hand before
    // the sheet is saved.
    painter.end();
    save(sheet, "contact-sheet");
}
