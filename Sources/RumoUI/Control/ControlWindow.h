#pragma once
// The pop-up's window: frameless and placed by us alone (the window manager neither frames nor moves it,
// as with a menu), above other windows, taking the keyboard without going through the window manager so
// Escape reaches it, and reused for every opening. It is also the backdrop: a rounded rectangle of 18
// points in a menu-like colour, see-through where a compositor can show that, else opaque with the
// corners cut out of the window.

#include "RumoUI/Control/RoundedWindow.h"
#include "RumoUI/Theme/DynamicColor.h"

namespace rumo::ui {

class ControlWindow : public RoundedWindow {
public:
    ControlWindow();

    // Menu-like: slightly see-through with a compositor; the same colours opaque without one.
    static DynamicColor backdropColor(bool translucent);

    // Gives the window the keyboard focus at once, as a key window that does not activate anything else.
    void takeFocus();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rumo::ui
