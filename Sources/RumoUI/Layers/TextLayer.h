#pragma once
// A layer that draws one line of text: first baseline one ascent below the top of its bounds, aligned in
// its width and shortened to fit when asked. Sizes keep their tenths: the text is drawn from a font ten
// times as large, scaled down (Qt rounds font sizes to whole pixels).

#include "RumoUI/Layers/Layer.h"

#include <QFont>
#include <QString>

namespace rumo::ui {

class TextLayer : public Layer {
public:
    enum class Alignment { left, center, right };
    enum class Truncation { none, middle, end };

    const QString& text() const { return text_; }
    void setText(const QString& text);
    // The face and weight of `font` at `size` points.
    void setFont(const QFont& font, double size);
    const QFont& font() const { return font_; }
    double fontSize() const { return size_; }
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment);
    Truncation truncation() const { return truncation_; }
    void setTruncation(Truncation truncation);
    // Animatable.
    QColor foregroundColor() const { return model().foregroundColor; }
    void setForegroundColor(const QColor& color) { setValue(KeyPath::foregroundColor, color); }

protected:
    bool hasContent() const override { return true; }
    void paintContent(QPainter& painter, const LayerValues& v) const override;

private:
    void forgetLine() { lineWidth_ = -1; }

    QString text_;
    QFont font_;
    double size_ = 12;
    Alignment alignment_ = Alignment::left;
    Truncation truncation_ = Truncation::none;
    // The shortened line, measured for one width of the bounds (in the tenfold font).
    mutable QString line_;
    mutable double lineWidth_ = -1;
    mutable double lineAdvance_ = 0;
    mutable double ascent_ = 0;
};

} // namespace rumo::ui
