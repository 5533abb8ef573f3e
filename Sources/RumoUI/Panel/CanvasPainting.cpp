/*
 * Finds which areas of the painted bitmap a new scene alters and redraws the shapes and texts
 * inside them. ChangedAreas compares two scenes by item value and reports the painted area of each
 * item found in only one of them. ScenePainter measures each item's area once, then uses those
 * areas to skip items outside the one being painted. Both sides rely on paintedArea(), so an item
 * drawing past it would leave stale pixels behind.
 */
#include "RumoUI/Panel/CanvasPainting.h"

#include "RumoUI/Glyphs/GlyphArt.h"
#include "RumoUI/Layers/QtGeometry.h"
#include "RumoUI/Text/Typesetter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <variant>

namespace rumo::ui {

namespace {

// A segment's share of the meter: 0 ... 1, not a number counting as 0.
double share(double fraction) {
    return fraction > 0 ? std::min(fraction, 1.0) : 0;
}

// The radius of half the height makes the ends semicircles when the rect is at least as wide as
// high.
QPainterPath capsule(const Rect& rect) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const double radius = rect.height / 2;
    path.addRoundedRect(toQt(rect), radius, radius);
    return path;
}

} // namespace

Rect paintedArea(const TextItem& text) {
    // A negative inset grows the rect, here by 2 on every side.
    return text.frame().insetBy(-textBleed, -textBleed);
}

Rect paintedArea(const ShapeItem& shape) {
    return shape.rect.insetBy(-shapeBleed, -shapeBleed);
}

// The sets hold pointers but hash and compare the items behind them, so an unchanged item matches
// across scenes wherever it is stored. A text that moved from x 10 to x 20 is in neither
// intersection: its old area is reported to be wiped and its new one to be drawn.
template <class Item>
void ChangedAreas::symmetricDifference(const std::vector<Item>& old, const std::vector<Item>& now,
                                       Set<Item>& a, Set<Item>& b) {
    a.clear();
    b.clear();
    for (const Item& item : old) {
        a.insert(&item);
    }
    for (const Item& item : now) {
        b.insert(&item);
    }
    for (const Item* item : a) {
        if (!b.contains(item)) {
            rects_.push_back(paintedArea(*item));
        }
    }
    for (const Item* item : b) {
        if (!a.contains(item)) {
            rects_.push_back(paintedArea(*item));
        }
    }
    // The sets point into the scenes; they must not outlive this call.
    a.clear();
    b.clear();
}

// The result refers to a member that the next call overwrites, so use it before calling again.
const std::vector<Rect>& ChangedAreas::between(const Scene& old, const Scene& now) {
    rects_.clear();
    symmetricDifference(old.texts, now.texts, oldTexts_, newTexts_);
    symmetricDifference(old.shapes, now.shapes, oldShapes_, newShapes_);
    return rects_;
}

// Scene and style are kept by reference and must outlive the painter. The areas are stored in item
// order and looked up by index, so the scene must not change meanwhile.
ScenePainter::ScenePainter(const Scene& scene, const PanelStyle& style, ColorScheme scheme)
    : scene_(scene)
    , style_(style)
    , scheme_(scheme) {
    textAreas_.reserve(scene.texts.size());
    for (const TextItem& text : scene.texts) {
        textAreas_.push_back(paintedArea(text));
    }
    shapeAreas_.reserve(scene.shapes.size());
    for (const ShapeItem& shape : scene.shapes) {
        shapeAreas_.push_back(paintedArea(shape));
    }
}

// Resolves a paint at its first use and keeps it; a new palette or scheme therefore needs a new
// painter.
QColor ScenePainter::color(const Paint& paint) {
    auto found = colors_.find(paint);
    if (found == colors_.end()) {
        found = colors_.emplace(paint, style_.color(paint).resolved(scheme_)).first;
    }
    return found->second;
}

void ScenePainter::paint(QPainter& painter, const Rect& area) {
    painter.save();
    // An item is drawn whole even if only a corner meets the area; the clip keeps it from being
    // blended a second time over pixels outside.
    painter.setClipRect(toQt(area));
    for (std::size_t i = 0; i < scene_.shapes.size(); ++i) {
        if (shapeAreas_[i].intersects(area)) {
            draw(painter, scene_.shapes[i]);
        }
    }
    for (std::size_t i = 0; i < scene_.texts.size(); ++i) {
        if (textAreas_[i].intersects(area)) {
            const TextItem& text = scene_.texts[i];
            // Set for every text, as draw() leaves the painter without a pen.
            painter.setPen(color(text.paint));
            Typesetter::draw(painter, text.string, text.font, text.x, text.baseline);
        }
    }
    painter.restore();
}

void ScenePainter::drawGlyph(QPainter& painter, const Glyph& glyph, const Rect& rect,
                             const QColor& ink) const {
    const double side = badgeGlyphSide * style_.scale;
    // Centred on the shape, not fitted to it: at scale 2 the glyph is 21 points square whatever
    // the rect.
    GlyphArt::draw(glyph, {rect.midX() - side / 2, rect.midY() - side / 2, side, side}, painter, ink);
}

void ScenePainter::draw(QPainter& painter, const ShapeItem& shape) {
    const Rect& rect = shape.rect;
    painter.setPen(Qt::NoPen);
    auto disc = [&](const QColor& fill) {
        painter.setBrush(fill);
        painter.drawEllipse(toQt(rect));
    };
    std::visit(
        [&](const auto& kind) {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, ShapeItem::Kind::Meter>) {
                // Antialiased like the capsule's own edge: Qt clips to paths without antialiasing, so each
                // stretch is filled as its part of the capsule instead.
                const QPainterPath body = capsule(rect);
                if (kind.track) {
                    painter.fillPath(body, color(*kind.track));
                }
                // Segments lie end to end from the left: in a meter 100 wide, fractions 0.3 and
                // 0.5 cover 0 to 30 and 30 to 80.
                double x = rect.minX();
                for (const ShapeItem::Segment& segment : kind.segments) {
                    const double width = share(segment.fraction) * rect.width;
                    if (width > 0) {
                        QPainterPath stretch;
                        stretch.addRect(QRectF(x, rect.minY(), width, rect.height));
                        // The intersection rounds the outer ends and also cuts off segments that
                        // add up to more than the whole.
                        painter.fillPath(body.intersected(stretch), color(segment.paint));
                    }
                    x += width;
                }
                if (kind.outline) {
                    // Inset by half the pen's width, so the 1-point line stays within the rect.
                    painter.strokePath(capsule(rect.insetBy(0.5, 0.5)), QPen(color(*kind.outline), 1));
                }
            } else if constexpr (std::is_same_v<K, ShapeItem::Kind::Badge>) {
                disc(color(Paint::badge));
                drawGlyph(painter, kind.glyph, rect, color(kind.tint));
            } else if constexpr (std::is_same_v<K, ShapeItem::Kind::Toggle>) {
                // When off, a toggle has a badge's fill and a secondary glyph; its own paint shows
                // only when on.
                disc(color(kind.on ? kind.paint : Paint::badge));
                drawGlyph(painter, kind.glyph, rect,
                          kind.on ? PanelStyle::toggleInkColor.resolved(scheme_) : color(Paint::secondary));
            } else {
                // The remaining kind is a plain disc, the only one filled with the item's own
                // paint.
                disc(color(shape.paint));
            }
        },
        shape.kind.value);
}

} // namespace rumo::ui
