#pragma once
// The process card's window: made once with the canvas and reused for every card. show() opens it next to
// a process row (growing in), or moves and redraws it while open; dismiss() fades it out and orders it out.
// Screen coordinates are Qt's global ones, y down. Main thread only.
//
// The canvas decides when it opens and closes (CardTriggers closes it from outside the panel); it never
// takes the keyboard or the pointer, so the panel underneath keeps working.

#include "RumoUI/Control/WindowFade.h"
#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Panel/CardFace.h"
#include "RumoUI/Panel/ProcessCardChrome.h"
#include "RumoUI/Scene/ProcessRows.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <optional>

namespace rumo::ui {

class ProcessCardWindow : public FloatingWindow {
public:
    // Animation keys on the face's surface.
    static constexpr const char* growKey = "grow";
    static constexpr const char* fadeKey = "fade";
    static constexpr double growFrom = 0.9;
    static constexpr double fadeIn = 0.12;
    static constexpr double fadeOut = 0.1;
    static constexpr double rowGap = 6;      // between the row and the card
    static constexpr double screenGap = 4;   // kept from the visible frame's edges
    static constexpr double nameOffset = 28; // from the row's left edge to its name, times the scale
    static const SpringParameters growSpring;

    struct Placement {
        Rect frame;
        bool below = true; // under its row; else above it
    };
    // Where a card of that size goes for a row at `anchor` on a panel of that scale: its left edge under
    // the row's name and 6 points below the row, or 6 above it where it would come within 4 points of the
    // visible frame's bottom; kept 4 points inside its left and right edges. Without a visible frame it is
    // below and nothing is kept in.
    static Placement placed(Size size, Rect anchor, double scale, const std::optional<Rect>& visible);

    explicit ProcessCardWindow(Ticker& ticker = Ticker::shared());
    ~ProcessCardWindow() override;

    // Shows the card for the row whose frame on screen is `anchor`, above `parent` (the panel).
    void show(const ProcessCard& card, const PanelStyle& style, Rect anchor, QWidget* parent);
    // Orders the card out, after a 0.1 s fade when animated; nothing when it is not shown. A show during
    // the fade keeps it open.
    void dismiss(bool animated);

    CardFace& face() { return *face_; }
    // Counts shows, so a fade-out that ends after another show leaves the card open.
    int showing() const { return showing_; }
    // Whether the last opening was below its row.
    bool below() const { return below_; }

private:
    void grow(Size size);

    CardFace* face_; // the window's child
    WindowFade fade_;
    int showing_ = 0;
    bool below_ = true;
};

} // namespace rumo::ui
