/*
 * Measures and paints the strip with the same helpers, so the bitmap that picture() sizes by
 * width() matches the layout it then draws. Both walk the entries in order and advance by each
 * one's reserved room, not by its figure, so changing digits move no neighbour. A figure wider
 * than its room is neither shrunk nor given more space: it runs on into the gap after it.
 */
#include "RumoUI/MenuBar/MenuBarPicture.h"

#include "RumoCore/Model/Clamp.h"
#include "RumoUI/Glyphs/GlyphArt.h"
#include "RumoUI/Surface/PointBitmap.h"
#include "RumoUI/Text/Typesetter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rumo::ui {

namespace {

// Halves round away from zero: 12.25 doubles to 24.5, rounds to 25 and gives 12.5.
double toHalf(double value) {
    return std::round(2 * value) / 2;
}

double textWidth(std::string_view text, const FontSpec& font) {
    return Typesetter::line(text, font).width;
}

// The figure's width before its rounding, which the drawing's centring uses.
double exactFigureWidth(const std::optional<Format::Quantity>& figure) {
    if (!figure) {
        return textWidth(MenuBarPicture::dash, MenuBarPicture::numberFont);
    }
    return textWidth(figure->number, MenuBarPicture::numberFont) + MenuBarPicture::unitGap +
           textWidth(figure->shortUnit, MenuBarPicture::unitFont);
}

// A room that is not a number, or below zero, reserves nothing.
double roomOf(const MenuBarPicture::Entry& entry) {
    // An infinite room passes through; width() is then infinite too and picture() returns nothing.
    return clampedCountingNaNAsZero(entry.room, 0, std::numeric_limits<double>::infinity());
}

} // namespace

Glyph MenuBarPicture::glyph(MenuBarMetric metric) {
    using K = Glyph::Kind;
    switch (metric) {
    case MenuBarMetric::cpu:
        return Glyph::plain(K::cpu);
    case MenuBarMetric::memory:
        return Glyph::plain(K::memory);
    case MenuBarMetric::gpu:
        return Glyph::plain(K::gpu);
    case MenuBarMetric::download:
        return Glyph::plain(K::download);
    case MenuBarMetric::upload:
        return Glyph::plain(K::upload);
    case MenuBarMetric::power:
        return Glyph::plain(K::power);
    }
    return Glyph::plain(K::cpu);
}

double MenuBarPicture::iconWidth(MenuBarMetric metric) {
    if (metric == MenuBarMetric::cpu) {
        return 13.5;
    }
    if (metric == MenuBarMetric::memory) {
        return 12.5;
    }
    auto mask = GlyphArt::symbolMask(glyph(metric), iconSide);
    return mask ? toHalf(mask->size.width) : iconSide;
}

double MenuBarPicture::figureWidth(const std::optional<Format::Quantity>& figure) {
    return toHalf(exactFigureWidth(figure));
}

double MenuBarPicture::width(const std::vector<Entry>& entries) {
    // size() is unsigned, so size() - 1 would wrap to a huge number for an empty list.
    if (entries.empty()) {
        return 2 * margin;
    }
    double total = 2 * margin + entryGap * static_cast<double>(entries.size() - 1);
    // Cpu and memory with rooms of 30 each: 14 + 8, then 30 + 13.5 + 3.5 and 30 + 12.5 + 3.5, make
    // 115.
    for (const Entry& entry : entries) {
        total += roomOf(entry) + iconWidth(entry.metric) + iconGap;
    }
    return std::ceil(total);
}

std::optional<QImage> MenuBarPicture::picture(const std::vector<Entry>& entries, double height, double scale,
                                              const QColor& color) {
    std::optional<QImage> bitmap = pointBitmap(width(entries), height, scale);
    if (!bitmap) {
        return std::nullopt;
    }
    QImage& image = *bitmap;

    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(color);
    const double iconTop = std::round(height - iconSide) / 2 - 0.25;
    const double baseline = std::round(height + Typesetter::metrics(numberFont).capHeight) / 2;
    double x = margin;
    for (const Entry& entry : entries) {
        const double room = roomOf(entry);
        const double icon = iconWidth(entry.metric);
        // Figure and icon move right by half the room the figure leaves free.
        const double slack = std::max(room - toHalf(exactFigureWidth(entry.figure)), 0.0);
        // A room of 30 around a figure of 24.5 leaves 5.5, which rounds to 6 and shifts by 3.
        const double shift = std::round(slack) / 2;
        // The square box is centred on the icon's width, then set on a quarter point: cpu at x = 7
        // without a shift gives 7 + 0.75 - 0.25 = 7.5, so the box starts at 7.75.
        const double iconLeft = std::round(2 * (x + shift - (iconSide - icon) / 2 - 0.25)) / 2 + 0.25;
        GlyphArt::draw(glyph(entry.metric), Rect(iconLeft, iconTop, iconSide, iconSide), painter, color);

        const double textX = x + shift + icon + iconGap;
        if (entry.figure) {
            Typesetter::draw(painter, entry.figure->number, numberFont, textX, baseline);
            painter.setOpacity(unitOpacity);
            Typesetter::draw(painter, entry.figure->shortUnit, unitFont,
                             textX + textWidth(entry.figure->number, numberFont) + unitGap, baseline);
            // The painter is shared, so without this the next entry's icon and number would be
            // faded too.
            painter.setOpacity(1);
        } else {
            Typesetter::draw(painter, dash, numberFont, textX, baseline);
        }
        x += room + icon + iconGap + entryGap;
    }
    // Painting must end while the image is still in place: the return may move it before the
    // painter is destroyed.
    painter.end();
    return bitmap;
}

QColor MenuBarPicture::ink(ColorScheme bar) {
    return bar == ColorScheme::dark ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace rumo::ui
