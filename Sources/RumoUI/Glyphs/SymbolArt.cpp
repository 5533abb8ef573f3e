/*
 * Holds the symbols by name and paints them as alpha masks. The first lookup gathers the three
 * families into one shared catalogue, which is not changed afterwards. An art is a box and an
 * ordered list of pieces in design units; image() scales the painter to pixels and paints the
 * pieces in that order, since an erasing piece cuts only what is already there. The small builders
 * at the end make the pieces and paths the families are written with.
 */
#include "RumoUI/Glyphs/SymbolArt.h"

#include "RumoUI/Glyphs/SymbolCatalog.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace rumo::ui {

namespace {

// A side past this is no mask anyone draws, and its pixel count would not fit an int.
constexpr double maxPixels = 16384;

// The names are kept as views, so the text they point at must last as long as the catalogue.
struct Catalogue {
    std::vector<std::string_view> names;
    std::unordered_map<std::string_view, SymbolArt> arts;

    Catalogue() {
        for (auto family : {symbols::machines, symbols::arrows, symbols::signs}) {
            for (auto& [name, art] : family()) {
                names.push_back(name);
                // Names must be unique across the families: emplace keeps the first art for a
                // repeated name, while the list above would show the name twice.
                arts.emplace(name, std::move(art));
            }
        }
    }
};

const Catalogue& catalogue() {
    static const Catalogue shared;
    return shared;
}

} // namespace

double SymbolArt::lineWidth(SymbolWeight weight) {
    switch (weight) {
    case SymbolWeight::regular:
        return 2.0;
    case SymbolWeight::medium:
        return 2.25;
    case SymbolWeight::semibold:
        return 2.5; // an eighth of a glyph's side, like the strokes of the drawn glyphs
    case SymbolWeight::bold:
        return 2.85;
    }
    return 2.5;
}

// The pointer stays valid for the run, as the catalogue is static and const; null for an unknown
// name.
const SymbolArt* SymbolArt::named(std::string_view name) {
    const auto& arts = catalogue().arts;
    auto found = arts.find(name);
    return found == arts.end() ? nullptr : &found->second;
}

std::span<const std::string_view> SymbolArt::names() {
    return catalogue().names;
}

QImage SymbolArt::image(double pointSize, SymbolWeight weight, double scale) const {
    const double unit = pointSize * scale / unitsPerPoint; // pixels per design unit
    // Rounded up so that a partial last row or column is kept: a 30 x 19.5 box at 1.5 pixels per
    // unit is 45 x 29.25, so the canvas is 45 x 30.
    const double width = std::ceil(box.width * unit);
    const double height = std::ceil(box.height * unit);
    // Written as negated tests so that NaN fails them too. This must come before the casts to int,
    // which are undefined for a value out of range.
    if (!(unit > 0) || !(width >= 1 && width <= maxPixels) || !(height >= 1 && height <= maxPixels)) {
        return {};
    }
    QImage canvas(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) {
        return {};
    }
    canvas.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the canvas is converted.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(unit, unit);
        for (const Piece& piece : pieces) {
            // Clear takes the coverage under the shape back to zero whatever the brush or pen
            // colour. In the slashed eye, a semibold erase is 5 units wide and the line drawn over
            // it 2.5, leaving a gap of 1.25 on each side.
            painter.setCompositionMode(piece.erases ? QPainter::CompositionMode_Clear
                                                    : QPainter::CompositionMode_SourceOver);
            if (piece.mode == Piece::Mode::stroke) {
                // The pen width is in design units and goes through the painter's scale, so
                // strokes grow with the symbol.
                painter.setPen(QPen(Qt::black, lineWidth(weight) * piece.widthScale, Qt::SolidLine,
                                    Qt::RoundCap, Qt::RoundJoin));
                painter.setBrush(Qt::NoBrush);
            } else {
                painter.setPen(Qt::NoPen);
                painter.setBrush(Qt::black);
            }
            painter.drawPath(piece.path);
        }
    }
    return canvas.convertToFormat(QImage::Format_Alpha8);
}

namespace symbols {

SymbolArt::Piece stroke(QPainterPath path, double widthScale) {
    return {std::move(path), SymbolArt::Piece::Mode::stroke, false, widthScale};
}

SymbolArt::Piece fill(QPainterPath path) {
    // With Qt's default odd-even rule, overlapping parts of a path would cancel into holes.
    path.setFillRule(Qt::WindingFill);
    return {std::move(path), SymbolArt::Piece::Mode::fill, false, 1};
}

SymbolArt::Piece erase(QPainterPath path, double widthScale) {
    return {std::move(path), SymbolArt::Piece::Mode::stroke, true, widthScale};
}

QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (QPointF point : points) {
        if (first) {
            path.moveTo(point);
            first = false;
        } else {
            path.lineTo(point);
        }
    }
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path = polyline(points);
    // Closing joins the last corner to the first; without it a stroked outline would lack its
    // final edge.
    path.closeSubpath();
    path.setFillRule(Qt::WindingFill);
    return path;
}

QPainterPath roundedRect(double x, double y, double width, double height, double radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, width, height), radius, radius);
    return path;
}

QPainterPath circle(double cx, double cy, double radius) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), radius, radius);
    return path;
}

} // namespace symbols

} // namespace rumo::ui
