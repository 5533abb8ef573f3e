#pragma once
// What the process card shows, laid out and drawn at a fixed size in points (the panel's scale does not
// apply): a rounded background with an edge, the app's icon or the process glyph, the name, a CPU and a
// memory ring with their figures, and one line per member process. Everything but the two rings is one
// picture; the rings are shape layers drawn like the process rows' rings. The whole face is one layer,
// `surface`, which the card window grows and fades in. Takes no input. Main thread only.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Glyphs/Glyph.h"
#include "RumoUI/Layers/LayerWidget.h"
#include "RumoUI/Layers/ShapeLayer.h"
#include "RumoUI/Scene/ProcessRows.h"
#include "RumoUI/Text/FontSpec.h"
#include "RumoUI/Theme/Paint.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <QImage>
#include <QMetaObject>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace rumo::ui {

class CardFace : public LayerWidget {
public:
    // Layout in points, y down from the card's top-left corner.
    static constexpr double cornerRadius = 14;
    static constexpr double margin = 14;             // left and right of the icon, rings and members
    static constexpr Rect iconFrame{14, 14, 30, 30}; // the app icon, or the process glyph's disc
    static constexpr double nameX = 54;              // 10 right of the icon
    static constexpr double discSide = 20;           // a ring's disc
    static constexpr double discTop = 56;            // its centre line at 66
    static constexpr double figureOffset = 26;       // from a disc's left edge to its figure
    static constexpr double memberTop = 88;          // plus the member font's cap height: the first baseline
    static constexpr double memberPitch = 19;
    static constexpr double minWidth = 190, maxWidth = 280;
    static constexpr double ringWidth = 2.2;

    static constexpr FontSpec nameFont{12, FontSpec::semibold};
    static constexpr FontSpec figureFont{12, FontSpec::semibold};
    static constexpr FontSpec unitFont{10.5, FontSpec::regular};
    static constexpr FontSpec memberFont{10.5, FontSpec::regular};
    static constexpr FontSpec memberValueFont{10.5, FontSpec::semibold};

    // One text of the card where it is drawn: its left end and baseline.
    struct Text {
        std::string text;
        FontSpec font;
        Point at;
        Paint paint = Paint::Kind::ink;
        bool operator==(const Text&) const = default;
    };
    struct Ring {
        Rect disc;
        Glyph glyph = Glyph::plain(Glyph::Kind::cpu);
        Paint paint = Paint::Kind::performance;
        double share = 0; // as given; the ring draws it limited to 0...1, nothing for a negative or NaN
        bool operator==(const Ring&) const = default;
    };
    struct Layout {
        Size size;
        std::vector<Text> texts; // the name, each ring's figure and unit, each member's unit, value, name
        std::array<Ring, 2> rings;
    };

    // The card's size: wide enough for the name, the figures and every member's name within 190...280,
    // 90 high, or 19 per member plus 96.
    static Size fittingSize(const ProcessCard& card);
    // Where everything goes on a card of its fitting size; texts are already shortened to their room.
    static Layout layout(const ProcessCard& card);

    explicit CardFace(QWidget* parent = nullptr, Ticker& ticker = Ticker::shared());
    ~CardFace() override;

    // Stores the card and style and draws them, unless the same card is already shown in the same palette.
    void set(const ProcessCard& card, const PanelStyle& style);
    const std::optional<ProcessCard>& card() const { return card_; }
    const PanelStyle& style() const { return style_; }
    // Zero without a card.
    Size fittingCardSize() const;

    // Whether the backdrop may be see-through (a compositor runs); opaque otherwise.
    bool translucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    // Device pixels per point the picture is drawn at (2 until told); a change draws it again.
    double backingScale() const { return backingScale_; }
    void setBackingScale(double scale);

    // Draws everything but the rings in the current appearance, y down, in points.
    void draw(QPainter& painter) const;
    // The whole face, rings included, as an image at that many pixels per point.
    QImage image(double scale);

    // The card's one layer: its bounds are the card, its anchor and animations the window's to set.
    Layer& surface() const { return *surface_; }
    const Layer& picture() const { return *picture_; }
    const ShapeLayer& ring(std::size_t index) const { return *rings_.at(index); }
    // How many times the picture was drawn so far.
    std::size_t picturesDrawn() const { return picturesDrawn_; }

private:
    void redraw();

    std::optional<ProcessCard> card_;
    PanelStyle style_;
    bool translucent_ = true;
    double backingScale_ = 2;
    std::shared_ptr<Layer> surface_;
    std::shared_ptr<Layer> picture_;
    std::array<std::shared_ptr<ShapeLayer>, 2> rings_;
    std::size_t picturesDrawn_ = 0;
    QMetaObject::Connection appearance_;
};

} // namespace rumo::ui
