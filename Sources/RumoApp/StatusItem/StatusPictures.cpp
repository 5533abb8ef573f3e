/*
 * Draws the status figures into images, laid out in points and enlarged by the given scale. The
 * strip is left to ui::MenuBarPicture, while the square for a single figure is composed here: a
 * font size is chosen by measuring the figure, then icon, number and unit are painted with the
 * same widths.
 */
#include "RumoApp/StatusItem/StatusPictures.h"

#include "RumoApp/StatusItem/TrayColors.h"
#include "RumoUI/Theme/Appearance.h"

#include "RumoUI/Glyphs/GlyphArt.h"
#include "RumoUI/Surface/PointBitmap.h"
#include "RumoUI/Text/Typesetter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace rumo::app {

double StatusPictures::screenScale() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) {
        return 2;
    }
    double scale = 0;
    for (const QScreen* screen : screens) {
        scale = std::max(scale, screen->devicePixelRatio());
    }
    return scale;
}

QColor StatusPictures::ink() {
    return ui::MenuBarPicture::ink(TrayColors::bar().value_or(ui::Appearance::current()));
}

std::optional<QImage> StatusPictures::draw(const StatusLook& look, double scale, const QColor& ink) {
    return ui::MenuBarPicture::picture(look.entries, barHeight, scale, ink);
}

namespace {

constexpr double squareRoom = StatusPictures::barHeight - 1; // half a point free on either side

double width(std::string_view text, double size) {
    return ui::Typesetter::line(text, {size, ui::FontSpec::medium}).width;
}

// Must measure just what square paints: the number, the gap and the unit at 0.8 of the size, or
// the dash without a figure. If the two differ, the figure is no longer centred and may not fit.
double figureWidth(const std::optional<Format::Quantity>& figure, double size) {
    if (!figure) {
        return width(ui::MenuBarPicture::dash, size);
    }
    return width(figure->number, size) + ui::MenuBarPicture::unitGap + width(figure->shortUnit, 0.8 * size);
}

} // namespace

// Tries 10, 9.5, 9 and so on until the figure fits in 21 points. At 6 it stops, whether the figure
// fits or not.
double StatusPictures::squareNumberSize(const std::optional<Format::Quantity>& figure) {
    double size = squareNumber;
    while (size > squareSmallest && figureWidth(figure, size) > squareRoom) {
        size -= 0.5;
    }
    return size;
}

std::optional<QImage> StatusPictures::square(const ui::MenuBarPicture::Entry& entry, double scale,
                                             const QColor& ink) {
    std::optional<QImage> image = ui::pointBitmap(barHeight, barHeight, scale);
    if (!image) {
        return std::nullopt;
    }
    QPainter painter(&*image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(ink);
    // (22 - 9) / 2 leaves 6.5 points on each side of the icon, which reaches from 1 down to 10;
    // the figure's baseline is at 20.5.
    const double iconLeft = (barHeight - squareIcon) / 2;
    ui::GlyphArt::draw(ui::MenuBarPicture::glyph(entry.metric), ui::Rect(iconLeft, 1, squareIcon, squareIcon),
                       painter, ink);
    const double size = squareNumberSize(entry.figure);
    const ui::FontSpec number{size, ui::FontSpec::medium};
    // A figure too wide even at the smallest font starts at the left edge, so its end is cut off
    // rather than its first digits.
    const double x = std::max(0.0, (barHeight - figureWidth(entry.figure, size)) / 2);
    const double baseline = barHeight - 1.5;
    if (entry.figure) {
        ui::Typesetter::draw(painter, entry.figure->number, number, x, baseline);
        ui::Typesetter::draw(painter, entry.figure->shortUnit, {0.8 * size, ui::FontSpec::medium},
                             x + width(entry.figure->number, size) + ui::MenuBarPicture::unitGap, baseline);
    } else {
        ui::Typesetter::draw(painter, ui::MenuBarPicture::dash, number, x, baseline);
    }
    // The painter works on the image's own storage, so it has to finish before the image is handed
    // out.
    painter.end();
    return image;
}

} // namespace rumo::app
