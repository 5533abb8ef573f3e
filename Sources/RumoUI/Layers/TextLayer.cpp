/*
 * Lays out and draws one line in units ten times finer than the layer's, then lets the painter
 * scale it down. The shortened text and its measures are cached for one width; setters that change
 * them call forgetLine, and the next paintContent measures again. Alignment only moves the
 * starting point, so changing it keeps the cache.
 */
#include "RumoUI/Layers/TextLayer.h"

#include "RumoUI/Layers/QtGeometry.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rumo::ui {

namespace {
constexpr double master = 10;
}

void TextLayer::setText(const QString& text) {
    if (text_ != text) {
        text_ = text;
        forgetLine();
        restyled();
    }
}

void TextLayer::setFont(const QFont& font, double size) {
    font_ = font;
    // A size of 12.34 becomes 123 pixels, shown as 12.3. The lower limit of 1 is there because Qt
    // takes only pixel sizes above zero.
    font_.setPixelSize(std::max(1, static_cast<int>(std::lround(size * master))));
    font_.setHintingPreference(QFont::PreferNoHinting);
    size_ = size;
    forgetLine();
    restyled();
}

void TextLayer::setAlignment(Alignment alignment) {
    restyle(alignment_, alignment);
}

void TextLayer::setTruncation(Truncation truncation) {
    if (truncation_ != truncation) {
        truncation_ = truncation;
        forgetLine();
        restyled();
    }
}

void TextLayer::paintContent(QPainter& painter, const LayerValues& v) const {
    if (text_.isEmpty() || v.foregroundColor.alpha() == 0) {
        return;
    }
    const Rect& b = bounds();
    double width = b.width * master;
    if (lineWidth_ != width) {
        QFontMetricsF metrics(font_);
        line_ = truncation_ == Truncation::none
                    ? text_
                    : metrics.elidedText(
                          text_, truncation_ == Truncation::middle ? Qt::ElideMiddle : Qt::ElideRight, width);
        lineAdvance_ = metrics.horizontalAdvance(line_);
        ascent_ = metrics.ascent();
        lineWidth_ = width;
    }
    double x = b.x * master;
    if (alignment_ == Alignment::center) {
        // A line wider than the bounds gives a negative shift: width 1000 and advance 1200 move it
        // by -100, so 10 layer units are cut off at each end.
        x += (width - lineAdvance_) / 2;
    } else if (alignment_ == Alignment::right) {
        x += width - lineAdvance_;
    }
    // Like a layer whose text is drawn into a bitmap of its bounds: what does not fit is cut off.
    painter.save();
    // The clip is set before the scaling because b is in layer units.
    painter.setClipRect(toQt(b), Qt::IntersectClip);
    // Qt applies the left factor first, so text coordinates shrink to layer units before the
    // painter's own transform acts.
    painter.setWorldTransform(QTransform::fromScale(1 / master, 1 / master) * painter.worldTransform());
    painter.setFont(font_);
    painter.setPen(v.foregroundColor);
    painter.drawText(QPointF(x, b.y * master + ascent_), line_);
    painter.restore();
}

} // namespace rumo::ui
