#pragma once
// Glyphs as pictures: symbol glyphs become trimmed alpha masks (cached per quarter-point size) filled in one
// colour; the cpu, memory, thermometer and process glyphs are stroked paths in a 16-unit box.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Glyphs/Glyph.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSize>

#include <cstddef>
#include <optional>
#include <string_view>

class QPainter;

namespace rumo::ui {

// A symbol's trimmed alpha mask and the size it is shown at, its longer side fitted to the asked side.
struct SymbolMask {
    QImage image;
    Size size;
};

namespace GlyphArt {

// Masks held before an insertion empties the cache.
inline constexpr std::size_t maskLimit = 200;
// Pixels fainter than this alpha are not ink.
inline constexpr int inkAlpha = 9;

// The image cropped to its pixels of alpha inkAlpha or more; none when it has none.
std::optional<QImage> trimmed(const QImage& image);

// A glyph's symbol as a mask fitted to a square of that side, rendered once per quarter-point size (semibold,
// at four times the point size); none for the drawn glyphs, which are not cached either.
std::optional<SymbolMask> symbolMask(const Glyph& glyph, double side);
// A named symbol rendered at exactly that point size, trimmed and fitted; not cached. None for a name
// without a drawing.
std::optional<SymbolMask> namedMask(std::string_view symbol, double pointSize);
// A mask of those pixels shown with its longer side exactly `side`.
Size displaySize(QSize pixels, double side);
// How many masks the cache holds now.
std::size_t maskCount();

// The stroke path of a drawn glyph in its 16 x 16 unit box (y down); empty for a symbol glyph.
const QPainterPath& path(const Glyph& glyph);

// The glyph centred in a square box in one colour, y down: a symbol fills its mask; a drawn glyph strokes its
// path scaled by box width / 12 (the drawings span 12 of their 16 units) with line width 1.5 units.
void draw(const Glyph& glyph, const Rect& box, QPainter& painter, const QColor& color);
// A mask filled with one colour, shown at its size centred on a point, smoothly scaled.
void drawMask(const SymbolMask& mask, Point centre, QPainter& painter, const QColor& color);

} // namespace GlyphArt

} // namespace rumo::ui
