#pragma once
// Our own vector drawings of the named symbols the interface shows (machines, arrows, plug, bolt, pin, eye,
// power, chevrons, ...), and their rendering into alpha masks. The same on every machine: no icon theme.

#include "RumoUI/Geometry/Geometry.h"

#include <QImage>
#include <QPainterPath>

#include <span>
#include <string_view>
#include <vector>

namespace rumo::ui {

enum class SymbolWeight { regular, medium, semibold, bold };

struct SymbolArt {
    // One stroke or fill of a drawing. Pieces paint in order; an erasing piece clears what lies under it
    // (the gap that keeps a slash apart from the eye it crosses).
    struct Piece {
        enum class Mode { stroke, fill };
        QPainterPath path;
        Mode mode = Mode::stroke;
        bool erases = false;
        double widthScale = 1; // strokes only: times the weight's line width
    };

    // A drawing's box is in design units, unitsPerPoint of them to the point size; its aspect ratio is the
    // symbol's. The ink keeps clear of the box's edges, so nothing is cut off.
    static constexpr double unitsPerPoint = 24;
    // Masks are rendered at four times the point size, sharp on dense screens and when the panel scales up.
    static constexpr double pixelsPerPoint = 4;

    Size box;
    std::vector<Piece> pieces;

    // Line width in design units: the weight's stroke table.
    static double lineWidth(SymbolWeight weight);

    // The drawing of that name; null for a name we have no drawing of.
    static const SymbolArt* named(std::string_view name);
    // Every name we draw, in a fixed order.
    static std::span<const std::string_view> names();

    // The drawing at a point size as an Alpha8 image of (box / unitsPerPoint x pointSize x pixelsPerPoint)
    // pixels, not trimmed. A null image when the size is not a positive number or no bitmap can hold it.
    QImage image(double pointSize, SymbolWeight weight, double scale = pixelsPerPoint) const;
};

} // namespace rumo::ui
