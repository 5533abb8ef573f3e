// The menu-bar strip with the real fonts, written as PNG files under the build folder for people to look
// at (pictures/menubar/), each on a bar of its colour scheme, with a few probes of the text's pixels.
#include "RumoUI/MenuBar/MenuBarPicture.h"
#include "RumoUI/Text/Typesetter.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace rumo;
using namespace rumo::ui;
using Entry = MenuBarPicture::Entry;
using M = MenuBarMetric;

namespace {

constexpr double barHeight = 22;
constexpr double scale = 2;

// Rooms as the status item reserves them: the widest figure each metric shows.
const Format::Quantity widestShare{"100", "%", "%"};
const Format::Quantity widestRate{"99.9", "MB/s", "M"};

// Measured when asked: fonts need the application object, which exists only once main runs.
std::vector<Entry> one() {
    return {Entry{M::cpu, Format::Quantity{"7", "%", "%"}, MenuBarPicture::figureWidth(widestShare)}};
}
std::vector<Entry> three() {
    return {
        Entry{M::cpu, Format::Quantity{"42", "%", "%"}, MenuBarPicture::figureWidth(widestShare)},
        Entry{M::download, Format::Quantity{"1.5", "MB/s", "M"}, MenuBarPicture::figureWidth(widestRate)},
        Entry{M::power, std::nullopt, MenuBarPicture::figureWidth(Format::Quantity{"99", "W", "W"})},
    };
}

void save(const QImage& picture, ColorScheme bar, const std::string& name) {
    const QString folder = QStringLiteral(RUMO_BINARY_DIR "/pictures/menubar");
    QDir().mkpath(folder);
    QImage onBar(picture.size(), QImage::Format_ARGB32_Premultiplied);
    onBar.setDevicePixelRatio(picture.devicePixelRatio());
    onBar.fill(bar == ColorScheme::dark ? QColor(0x2B, 0x2B, 0x2E) : QColor(0xEC, 0xEC, 0xEE));
    QPainter painter(&onBar);
    painter.drawImage(0, 0, picture);
    painter.end();
    const QString path = folder + "/" + QString::fromStdString(name) + ".png";
    EXPECT_TRUE(onBar.save(path)) << path.toStdString();
}

// The strongest alpha in a rectangle of points.
int maxAlpha(const QImage& image, double x, double y, double width, double height) {
    int most = 0;
    for (int py = static_cast<int>(y * scale); py < static_cast<int>(std::ceil((y + height) * scale)); ++py) {
        for (int px = static_cast<int>(x * scale); px < static_cast<int>(std::ceil((x + width) * scale));
             ++px) {
            if (px >= 0 && py >= 0 && px < image.width() && py < image.height()) {
                most = std::max(most, qAlpha(image.pixel(px, py)));
            }
        }
    }
    return most;
}

} // namespace

TEST(MenuBarPictures, OneAndThreeFiguresInBothColours) {
    for (ColorScheme bar : {ColorScheme::light, ColorScheme::dark}) {
        const std::string scheme = bar == ColorScheme::dark ? "dark" : "light";
        for (const auto& [name, entries] : {std::pair{"one", one()}, std::pair{"three", three()}}) {
            auto picture = MenuBarPicture::picture(entries, barHeight, scale, MenuBarPicture::ink(bar));
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->width(), std::ceil(MenuBarPicture::width(entries) * scale));
            save(*picture, bar, std::string("menubar-") + name + "-" + scheme);
        }
    }
    EXPECT_EQ(MenuBarPicture::ink(ColorScheme::light), QColor(Qt::black));
    EXPECT_EQ(MenuBarPicture::ink(ColorScheme::dark), QColor(Qt::white));
}

TEST(MenuBarPictures, NumberInFullInkUnitFainterOnTheBaseline) {
    // One cpu figure "7%" in the room of "100%": where its number and unit must be.
    const std::vector<Entry> entries = one();
    auto picture = MenuBarPicture::picture(entries, barHeight, scale, Qt::black);
    ASSERT_TRUE(picture);
    const double fw = Typesetter::line("7", MenuBarPicture::numberFont).width + 0.5 +
                      Typesetter::line("%", MenuBarPicture::unitFont).width;
    const double shift = std::round(std::max(entries[0].room - std::round(2 * fw) / 2, 0.0)) / 2;
    const double textX = 7 + shift + 13.5 + 3.5;
    const double number = Typesetter::line("7", MenuBarPicture::numberFont).width;
    const double unitX = textX + number + 0.5;
    const double unit = Typesetter::line("%", MenuBarPicture::unitFont).width;
    const double cap = Typesetter::metrics(MenuBarPicture::numberFont).capHeight;
    const double baseline = std::round(barHeight + cap) / 2;
    SCOPED_TRACE("text at " + std::to_string(textX) + ", baseline " + std::to_string(baseline));

    EXPECT_GE(maxAlpha(*picture, textX, baseline - cap, number, cap), 250) << "the number is opaque";
    const int unitInk = maxAlpha(*picture, unitX, baseline - cap, unit, cap);
    EXPECT_NEAR(unitInk, 0.62 * 255, 6) << "the unit at 0.62";
    EXPECT_EQ(maxAlpha(*picture, 0, baseline + 3, MenuBarPicture::width(entries), barHeight), 0)
        << "nothing hangs below the baseline";
    EXPECT_EQ(maxAlpha(*picture, unitX + unit + 0.5, 0, 20, barHeight), 0) << "nothing after the unit";
}

TEST(MenuBarPictures, MissingFigureDrawsTheDashAlone) {
    auto dashed = MenuBarPicture::picture({Entry{M::cpu, std::nullopt, 30}}, barHeight, scale, Qt::black);
    ASSERT_TRUE(dashed);
    const double dash = MenuBarPicture::figureWidth(std::nullopt);
    const double textX = 7 + std::round(30 - dash) / 2 + 13.5 + 3.5;
    const double baseline =
        std::round(barHeight + Typesetter::metrics(MenuBarPicture::numberFont).capHeight) / 2;
    // A dash is a bar at mid height, opaque, with nothing on the baseline and nothing after it.
    EXPECT_GE(maxAlpha(*dashed, textX, 0, dash, barHeight), 250);
    EXPECT_EQ(maxAlpha(*dashed, textX, baseline - 1, dash, 1.5), 0);
    EXPECT_EQ(maxAlpha(*dashed, textX + dash + 0.5, 0, 30, barHeight), 0);
}
