#pragma once
// The drawings behind SymbolArt::named, one family per file; each adds its names to the catalogue.

#include "RumoUI/Glyphs/SymbolArt.h"

#include <string_view>
#include <utility>
#include <vector>

namespace rumo::ui::symbols {

using Entry = std::pair<std::string_view, SymbolArt>;

std::vector<Entry> machines(); // laptop, small desktop boxes, the all-in-one, the tower
std::vector<Entry> arrows();   // arrows, the two-way pairs, chevrons
std::vector<Entry> signs();    // stack, plug, bolt, pin, eye, power, list, menu bar, wave, circle, minus

// Shorthands the drawings share.
SymbolArt::Piece stroke(QPainterPath path, double widthScale = 1);
SymbolArt::Piece fill(QPainterPath path);
SymbolArt::Piece erase(QPainterPath path, double widthScale);
QPainterPath polyline(std::initializer_list<QPointF> points);
QPainterPath polygon(std::initializer_list<QPointF> points);
QPainterPath roundedRect(double x, double y, double width, double height, double radius);
QPainterPath circle(double cx, double cy, double radius);

} // namespace rumo::ui::symbols
