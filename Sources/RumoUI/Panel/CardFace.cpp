/*
 * Measures a process card, places its texts and rings, and shows the result as one painted picture
 * with two ring layers above it. A new card, palette, translucency, scale or appearance goes
 * through redraw(), which takes the layout, paints the picture through draw() and then updates the
 * rings. The layout depends on the card alone, so redraw() and draw() can each compute it and
 * still agree. Until a card is set, redraw() and draw() do nothing, but scale and translucency are
 * kept for the first one.
 */
#include "RumoUI/Panel/CardFace.h"

#include "RumoCore/Model/Clamp.h"
#include "RumoUI/Glyphs/GlyphArt.h"
#include "RumoUI/Layers/Renderer.h"
#include "RumoUI/Layers/Transaction.h"
#include "RumoUI/Panel/AppIcons.h"
#include "RumoUI/Surface/PointBitmap.h"
#include "RumoUI/Text/Typesetter.h"
#include "RumoUI/Theme/Appearance.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rumo::ui {

namespace {

constexpr double discCentre = CardFace::discTop + CardFace::discSide / 2;
constexpr double glyphSide = 10.5;
constexpr double processGlyphInset = 8;
constexpr double unitGap = 3;   // between a ring's figure and its unit
constexpr double entryGap = 18; // after a ring's unit, before the next disc
constexpr double memberValueGap = 2;
constexpr double memberNameGap = 12;

// Widths rounded up to half a point, as the card's sizes take them.
double halfPoints(double width) {
    // Works in half-point steps: 41.2 becomes 82.4, then 83, then 41.5.
    return std::ceil(2 * width) / 2;
}

double widthOf(const std::string& text, const FontSpec& font) {
    return Typesetter::line(text, font).width;
}

// Half the cap height rounded up: how far below a centre line a baseline sits to centre capitals on it.
double capCentre(const FontSpec& font) {
    // The cap height is rounded before it is halved: 8.4 becomes 9 and gives 4.5.
    return std::ceil(Typesetter::metrics(font).capHeight) / 2;
}

// The outline runs half a point inside the card, so the 1-point edge stroked along it covers 0 to
// 1 and is not cut off at the picture's border.
QPainterPath background(Size size) {
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, size.width - 1, size.height - 1), CardFace::cornerRadius,
                        CardFace::cornerRadius);
    return path;
}

} // namespace

Size CardFace::fittingSize(const ProcessCard& card) {
    // `need` is the width between the two margins. The 40 is the way from the left margin to the
    // name (54 - 14), so below the maximum width the name gets at least its measured width in
    // layout().
    double need = halfPoints(widthOf(card.name, nameFont)) + 40;
    // Sample figures are measured instead of the card's own, so the card keeps its width while
    // usage changes. The 52 is the figure offset of both rings (2 * 26) and the 18 is the gap
    // between them.
    need = std::max(need, halfPoints(widthOf("100 %", figureFont)) + 52 +
                              halfPoints(widthOf("888.8 GB", figureFont)) + 18);
    for (const ProcessCard::Member& member : card.members) {
        // The member's value is not measured: 70 points stand for it, its unit and the gaps. Below
        // the maximum width a name stays whole while value and unit together take up to 58 points,
        // since layout() keeps 12 free after the name.
        need = std::max(need, halfPoints(widthOf(member.name, memberFont)) + 70);
    }
    double width = std::ceil(std::clamp(need + 2 * margin, minWidth, maxWidth));
    // Three members give 3 * 19 + 96 = 153 points.
    double height = card.members.empty() ? 90 : std::ceil(memberPitch * double(card.members.size()) + 96);
    return {width, height};
}

CardFace::Layout CardFace::layout(const ProcessCard& card) {
    Layout layout;
    layout.size = fittingSize(card);
    const double w = layout.size.width;

    const double nameBaseline = iconFrame.midY() + capCentre(nameFont);
    // The room is what the 54 points before the name and the right margin leave: 212 points on the
    // widest card.
    layout.texts.push_back({Typesetter::truncated(card.name, nameFont, w - nameX - margin),
                            nameFont,
                            {nameX, nameBaseline},
                            Paint::ink});

    struct Entry {
        Glyph glyph;
        Paint paint;
        std::string figure;
        std::string unit;
        double reserved;
        double share;
    };
    // The order is that of `layout.rings` and `rings_`: CPU first, memory second. Memory reserves
    // no width because no ring follows it.
    const Entry entries[] = {
        {Glyph::plain(Glyph::Kind::cpu), Paint::performance, card.cpu, "%", widthOf("100", figureFont),
         card.cpuShare},
        {Glyph::plain(Glyph::Kind::memory), Paint::normal, card.memory, card.memoryUnit + "B", 0,
         card.memoryShare},
    };
    const double figureBaseline = discCentre + capCentre(figureFont);
    double x = margin;
    for (std::size_t i = 0; i < 2; ++i) {
        const Entry& entry = entries[i];
        layout.rings[i] = {{x, discTop, discSide, discSide}, entry.glyph, entry.paint, entry.share};
        const double figureX = x + figureOffset;
        const double figureWidth = widthOf(entry.figure, figureFont);
        const double unitWidth = widthOf(entry.unit, unitFont);
        layout.texts.push_back({entry.figure, figureFont, {figureX, figureBaseline}, Paint::ink});
        // The unit follows the figure's real width, so it moves with the digits; only the next
        // disc is held in place by the reserved width.
        layout.texts.push_back(
            {entry.unit, unitFont, {figureX + figureWidth + unitGap, figureBaseline}, Paint::secondary});
        // The reserved width keeps the memory ring still while the CPU figure goes from one digit to three.
        x = figureX + std::max(figureWidth, halfPoints(entry.reserved)) + unitGap + unitWidth + entryGap;
    }

    // Puts the top of the first line's capitals at about 88: a cap height of 7.5 rounds to 8 and
    // gives a baseline of 96, and the next line's is 115.
    double baseline = memberTop + std::ceil(Typesetter::metrics(memberFont).capHeight);
    for (const ProcessCard::Member& member : card.members) {
        const double unitWidth = widthOf(member.unit, memberFont);
        const double valueWidth = widthOf(member.value, memberValueFont);
        // Each line is filled from the right: the unit ends at the margin, the value ends 2 points
        // before it, and the name is shortened to what remains.
        const double unitX = w - margin - unitWidth;
        const double valueX = unitX - memberValueGap - valueWidth;
        layout.texts.push_back({member.unit, memberFont, {unitX, baseline}, Paint::secondary});
        layout.texts.push_back({member.value, memberValueFont, {valueX, baseline}, Paint::ink});
        const double room = w - 2 * margin - unitWidth - valueWidth - memberNameGap;
        layout.texts.push_back({Typesetter::truncated(member.name, memberFont, room),
                                memberFont,
                                {margin, baseline},
                                Paint::secondary});
        baseline += memberPitch;
    }
    return layout;
}

CardFace::CardFace(QWidget* parent, Ticker& ticker)
    : LayerWidget(parent, ticker)
    , surface_(std::make_shared<Layer>())
    , picture_(std::make_shared<Layer>())
    , rings_{std::make_shared<ShapeLayer>(), std::make_shared<ShapeLayer>()} {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lasts to the end of the constructor, so the first property values are set without animating.
    Transaction quiet;
    quiet.setDisableActions(true);
    surface_->setAnchorPoint({0, 0});
    picture_->setAnchorPoint({0, 0});
    surface_->addSublayer(picture_);
    // The rings are added after the picture and so lie above the discs and glyphs painted in it.
    for (const auto& ring : rings_) {
        ring->setLineCap(Qt::RoundCap);
        ring->setLineWidth(ringWidth);
        // The radius is (20 - 2.2) / 2 = 8.9, which puts the stroke's outer side exactly on the
        // disc's rim. The arc starts at the top, as y points down.
        ring->setArc({{discSide / 2, discSide / 2}, (discSide - ringWidth) / 2, -std::numbers::pi / 2});
        ring->setStrokeEnd(0);
        surface_->addSublayer(ring);
    }
    root().addSublayer(surface_);
    // Colours are resolved into the picture's pixels and the ring strokes, so a new appearance
    // needs a full redraw.
    appearance_ = QObject::connect(&Appearance::shared(), &Appearance::changed, this, [this] { redraw(); });
}

CardFace::~CardFace() {
    // QObject would drop the connection only in its own destructor, after the members that
    // redraw() uses are gone.
    QObject::disconnect(appearance_);
}

void CardFace::set(const ProcessCard& card, const PanelStyle& style) {
    if (card_ && *card_ == card && style.palette == style_.palette) {
        return;
    }
    card_ = card;
    style_ = style;
    redraw();
}

Size CardFace::fittingCardSize() const {
    return card_ ? fittingSize(*card_) : Size{};
}

void CardFace::setTranslucent(bool translucent) {
    if (translucent_ != translucent) {
        translucent_ = translucent;
        redraw();
    }
}

void CardFace::setBackingScale(double scale) {
    // The first test also turns away NaN, which compares false with everything.
    if (scale > 0 && scale != backingScale_) {
        backingScale_ = scale;
        redraw();
    }
}

void CardFace::redraw() {
    if (!card_) {
        return;
    }
    const Layout layout = CardFace::layout(*card_);
    const Size size = layout.size;
    Transaction quiet;
    quiet.setDisableActions(true);
    // Only the bounds: the anchor and position are the window's, for growing out of the edge by the row.
    const Point anchor = surface_->anchorPoint();
    surface_->setBounds({0, 0, size.width, size.height});
    // Position follows the anchor so that the card's top-left corner stays at the origin: with an
    // anchor of (1, 0.5) a 200 by 90 card is positioned at (200, 45).
    surface_->setPosition({anchor.x * size.width, anchor.y * size.height});

    // Without a bitmap the picture becomes a null image, while the frame and the rings are still
    // updated.
    QImage image = pointBitmap(size.width, size.height, backingScale_).value_or(QImage());
    if (!image.isNull()) {
        QPainter painter(&image);
        draw(painter);
    }
    picture_->setFrame({0, 0, size.width, size.height});
    picture_->setContents(image);
    picture_->setContentsScale(backingScale_);
    ++picturesDrawn_;

    for (std::size_t i = 0; i < rings_.size(); ++i) {
        const Ring& ring = layout.rings[i];
        rings_[i]->setFrame(ring.disc);
        rings_[i]->setStrokeColor(style_.color(ring.paint).resolved());
        rings_[i]->setStrokeEnd(clampedToUnit(ring.share));
    }
}

void CardFace::draw(QPainter& painter) const {
    if (!card_) {
        return;
    }
    // Ring arcs are left out below; only their discs and glyphs belong to the picture.
    const Layout layout = CardFace::layout(*card_);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    const QPainterPath edge = background(layout.size);
    QColor fill = PanelStyle::cardColor.resolved();
    if (!translucent_) {
        // Nothing can show through without a compositor, and the window's shape cuts the corners: every
        // pixel inside it must be opaque, or the rounded edge's soft pixels would show dark.
        fill.setAlphaF(1);
        painter.fillRect(QRectF(0, 0, layout.size.width, layout.size.height), fill);
    }
    painter.fillPath(edge, fill);
    painter.setPen(QPen(PanelStyle::cardEdgeColor.resolved(), 1));
    painter.drawPath(edge);

    std::optional<QImage> icon;
    if (card_->appPath) {
        // The icon is requested in device pixels: 30 points at a ratio of 2 ask for 60. At least 1
        // is requested, however small the ratio.
        const double pixels = iconFrame.width * painter.device()->devicePixelRatioF();
        icon = AppIcons::image(*card_->appPath, std::max(1, int(std::lround(pixels))));
    }
    // The edge's pen is still set and would outline the disc drawn below.
    painter.setPen(Qt::NoPen);
    if (icon) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(iconFrame.x, iconFrame.y, iconFrame.width, iconFrame.height), *icon);
    } else {
        painter.setBrush(style_.color(Paint::badge).resolved());
        painter.drawEllipse(QRectF(iconFrame.x, iconFrame.y, iconFrame.width, iconFrame.height));
        GlyphArt::draw(Glyph::plain(Glyph::Kind::process),
                       iconFrame.insetBy(processGlyphInset, processGlyphInset), painter,
                       style_.color(Paint::secondary).resolved());
    }

    for (const Ring& ring : layout.rings) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style_.color(Paint::badge).resolved());
        painter.drawEllipse(QRectF(ring.disc.x, ring.disc.y, ring.disc.width, ring.disc.height));
        // Centring 10.5 in a disc of 20 leaves 4.75 on each side, which clears the 2.2-point ring.
        const Rect box{ring.disc.midX() - glyphSide / 2, ring.disc.midY() - glyphSide / 2, glyphSide,
                       glyphSide};
        GlyphArt::draw(ring.glyph, box, painter, style_.color(ring.paint).resolved());
    }

    for (const Text& text : layout.texts) {
        painter.setPen(style_.color(text.paint).resolved());
        Typesetter::draw(painter, text.text, text.font, text.at.x, text.at.y);
    }
    painter.restore();
}

QImage CardFace::image(double scale) {
    // The scale stays set on the widget after the call, and a changed one redraws the picture
    // before it is rendered here.
    setBackingScale(scale);
    const Size size = fittingCardSize();
    QImage image = pointBitmap(size.width, size.height, scale).value_or(QImage());
    if (!image.isNull()) {
        QPainter painter(&image);
        Renderer::render(painter, *surface_, ticker().frameTime());
    }
    return image;
}

} // namespace rumo::ui
