/*
 * Makes each font ten times too large, measures and lays out text at that size, and divides the
 * results by the same factor. Drawing scales the painter down by it too, so a line covers the
 * width that was measured. The metrics and line steps therefore rely on getting a font that font()
 * made.
 */
#include "RumoUI/Text/QtTextMeasurer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace rumo::ui {

namespace {

// Qt refuses a pixel size below 1 and lround is unspecified for a NaN, so odd sizes get the nearest
// size Qt takes rather than a warning and the default font.
int masterPixelSize(double size) {
    // 12.34 points become 123 pixels. The negated test also catches a NaN, for which a plain "less
    // than 1" would be false.
    double pixels = size * QtTextMeasurer::master;
    if (!(pixels >= 1)) {
        return 1;
    }
    return static_cast<int>(std::lround(std::min(pixels, 1e6)));
}

// Zero, negative and NaN weights become Normal, those between 0 and 1 become Thin, and those above
// 1000 stop at 1000.
QFont::Weight qtWeight(double weight) {
    if (!(weight >= 1)) {
        return weight > 0 ? QFont::Thin : QFont::Normal;
    }
    return static_cast<QFont::Weight>(std::lround(std::min(weight, 1000.0)));
}

} // namespace

QStringList QtTextMeasurer::families() {
    return {QStringLiteral("Noto Sans"), QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("DejaVu Sans")};
}

QFont QtTextMeasurer::font(const FontSpec& fontSpec) {
    QFont font;
    font.setFamilies(families());
    font.setPixelSize(masterPixelSize(fontSpec.size));
    font.setWeight(qtWeight(fontSpec.weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

MeasuredMetrics QtTextMeasurer::metrics(const FontSpec&, const QFont& font) {
    QFontMetricsF metrics(font);
    return {metrics.ascent() / master, metrics.descent() / master, metrics.capHeight() / master};
}

TypesetLine QtTextMeasurer::line(std::string_view text, const FontSpec&, const QFont& font) {
    auto layout = std::make_shared<QTextLayout>(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    layout->endLayout();
    // horizontalAdvance counts trailing spaces, as a typographic width does.
    double width = line.isValid() ? line.horizontalAdvance() / master : 0;
    return {std::move(layout), width};
}

void QtTextMeasurer::draw(QPainter& painter, const TypesetLine& line, double x, double baseline) {
    if (!line.layout || line.layout->lineCount() == 0) {
        return;
    }
    QTextLine first = line.layout->lineAt(0);
    painter.save();
    painter.translate(x, baseline);
    // Translating first keeps x and baseline in points; after the scaling they would shrink
    // tenfold.
    painter.scale(1 / master, 1 / master);
    // Qt places a line by its top, so it is raised by its ascent, in the large font's units, to
    // put the baseline at the origin.
    first.draw(&painter, QPointF(0, -first.ascent()));
    painter.restore();
}

} // namespace rumo::ui
