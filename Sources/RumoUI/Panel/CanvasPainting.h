#pragma once
// What the canvas paints of a scene into its bitmaps: the static part, texts and shapes. The areas that
// differ between two scenes, and painting one such area: cleared, then every shape and text that reaches
// into it drawn again inside a clip, shapes below texts. Rings, bars and process rows are not painted here:
// their views draw themselves.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Scene/Scene.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <QColor>

#include <unordered_map>
#include <unordered_set>
#include <vector>

class QImage;
class QPainter;

namespace rumo::ui {

// How far past its frame a text or a shape may paint.
inline constexpr double textBleed = 2;
inline constexpr double shapeBleed = 1;
// The side of a badge's or toggle's glyph, times the style's scale.
inline constexpr double badgeGlyphSide = 10.5;

// A text's frame grown by textBleed, a shape's rect by shapeBleed.
Rect paintedArea(const TextItem& text);
Rect paintedArea(const ShapeItem& shape);

// The areas to paint again when `now` replaces `old`: every text run and every shape in exactly one of the
// two scenes (as sets), texts first. Not merged; the order within each group is not defined.
class ChangedAreas {
public:
    const std::vector<Rect>& between(const Scene& old, const Scene& now);

private:
    template <class Item> struct ByValue {
        std::size_t operator()(const Item* item) const { return std::hash<Item>{}(*item); }
        bool operator()(const Item* a, const Item* b) const { return *a == *b; }
    };
    template <class Item> using Set = std::unordered_set<const Item*, ByValue<Item>, ByValue<Item>>;
    template <class Item>
    void symmetricDifference(const std::vector<Item>& old, const std::vector<Item>& now, Set<Item>& a,
                             Set<Item>& b);

    // Kept between calls, so a steady panel does not allocate for them.
    std::vector<Rect> rects_;
    Set<TextItem> oldTexts_, newTexts_;
    Set<ShapeItem> oldShapes_, newShapes_;
};

// Paints areas of one scene into a bitmap already cleared there. Colours are resolved once per painter,
// under one appearance; text frames are measured once per painter.
class ScenePainter {
public:
    ScenePainter(const Scene& scene, const PanelStyle& style, ColorScheme scheme);

    // Draws, clipped to `area` (points, pixel-aligned), every shape then every text of the scene whose
    // painted area meets it.
    void paint(QPainter& painter, const Rect& area);

    // One shape as the canvas draws it.
    void draw(QPainter& painter, const ShapeItem& shape);

private:
    QColor color(const Paint& paint);
    void drawGlyph(QPainter& painter, const Glyph& glyph, const Rect& rect, const QColor& color) const;

    const Scene& scene_;
    const PanelStyle& style_;
    ColorScheme scheme_;
    std::unordered_map<Paint, QColor> colors_;
    std::vector<Rect> textAreas_;
    std::vector<Rect> shapeAreas_;
};

} // namespace rumo::ui
