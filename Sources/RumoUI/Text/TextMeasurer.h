#pragma once
// The seam under Typesetter: what turns a FontSpec into a font, font metrics and typeset lines.
// QtTextMeasurer is the real one; layout tests install a deterministic fake.

#include "RumoUI/Text/FontSpec.h"

#include <QFont>

#include <memory>
#include <string_view>

class QPainter;
class QTextLayout;

namespace rumo::ui {

// In points, not rounded; the descent is a positive distance below the baseline.
struct MeasuredMetrics {
    double ascent = 0;
    double descent = 0;
    double capHeight = 0;

    bool operator==(const MeasuredMetrics&) const = default;
};

// One line of text, set without wrapping.
struct TypesetLine {
    std::shared_ptr<const QTextLayout>
        layout;       // shared and never changed; none from a measurer that cannot draw
    double width = 0; // typographic width in points, trailing spaces included
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    virtual QFont font(const FontSpec& fontSpec) = 0;
    // `font` is the one font() gave for `fontSpec`.
    virtual MeasuredMetrics metrics(const FontSpec& fontSpec, const QFont& font) = 0;
    virtual TypesetLine line(std::string_view text, const FontSpec& fontSpec, const QFont& font) = 0;
    // Draws a line this measurer made with its baseline's left end at (x, baseline), in the pen's colour.
    virtual void draw(QPainter& painter, const TypesetLine& line, double x, double baseline) = 0;
};

} // namespace rumo::ui
