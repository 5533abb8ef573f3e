#pragma once
// The pin (keep on top) and hide buttons in the panel's top-right corner: a rounded plate with two symbol
// buttons that fades in while the pointer is near the top of the panel and out when it leaves. The canvas
// owns it as a child widget, places it, and connects the buttons to its callbacks. Main thread only.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Glyphs/GlyphArt.h"
#include "RumoUI/Layers/Ticker.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace rumo::ui {

// A borderless button that shows only a symbol, in the panel's ink, at its plate's opacity.
class SymbolButton final : public QAbstractButton {
public:
    static constexpr Size size{22, 20};
    static constexpr double pointSize = 11;

    SymbolButton(const std::string& symbol, QWidget* parent);
    void setSymbol(const std::string& symbol);
    const std::string& symbol() const { return symbol_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    std::optional<SymbolMask> mask_;
};

class ControlsView final : public QWidget {
public:
    static constexpr Size fittingSize{54, 24}; // two buttons, 2 apart, 4 in from the sides and 2 from top
    static constexpr double spacing = 2;
    static constexpr double sideInset = 4;
    static constexpr double topInset = 2;
    static constexpr double cornerRadius = 9;
    static constexpr double fadeSeconds = 0.14;

    // Starts faded out.
    explicit ControlsView(QWidget* parent, Ticker& ticker = Ticker::shared());
    ~ControlsView() override;

    // The pin's symbol and tooltip for the state; nothing when neither would change.
    void setPinned(bool pinned);
    // Fades the plate in or out over 0.14 s from where it is now.
    void setShown(bool shown);

    // Runs when the plate comes out of full transparency or goes back into it: from then on it takes or
    // lets through the pointer, so what lies under the pointer changes without a move.
    std::function<void()> onPresenceChanged = [] {};

    bool pinned() const { return pinned_; }
    bool shown() const { return shown_; }
    // The plate's opacity now; at 0 it lets the pointer through to the canvas.
    double alpha() const { return alpha_; }
    SymbolButton& pinButton() { return *pin_; }
    SymbolButton& hideButton() { return *hide_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setAlpha(double alpha);
    void step(double frameTime);

    Ticker& ticker_;
    SymbolButton* pin_;
    SymbolButton* hide_;
    bool shown_ = false;
    bool pinned_ = false;
    double alpha_ = 0;
    double from_ = 0;
    double begin_ = 0;
    DisplayLink fade_;
    QMetaObject::Connection appearance_;
};

} // namespace rumo::ui
