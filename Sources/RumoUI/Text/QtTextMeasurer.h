#pragma once
// The real measurer: Qt fonts at ten times their size, so sizes in tenths of a point stay distinct
// (Qt rounds a font to whole pixels), and every measurement divided by ten.

#include "RumoUI/Text/TextMeasurer.h"

#include <QStringList>

namespace rumo::ui {

class QtTextMeasurer final : public TextMeasurer {
public:
    // Noto Sans first (tabular digits by default), WenQuanYi Micro Hei for Chinese, DejaVu Sans last.
    static QStringList families();
    // How many times larger than asked every font is made.
    static constexpr double master = 10;

    QFont font(const FontSpec& fontSpec) override;
    MeasuredMetrics metrics(const FontSpec& fontSpec, const QFont& font) override;
    TypesetLine line(std::string_view text, const FontSpec& fontSpec, const QFont& font) override;
    void draw(QPainter& painter, const TypesetLine& line, double x, double baseline) override;
};

} // namespace rumo::ui
