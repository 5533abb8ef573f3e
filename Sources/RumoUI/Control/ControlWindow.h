#pragma once
// The pop-up's window: frameless and placed by us alone (the window manager neither frames nor moves it,
// as with a menu), above other windows, taking the keyboard without going through the window manager so
// Escape reaches it, and reused for every opening. It is also the backdrop: a rounded rectangle of 18
// points in a menu-like colour, see-through where a compositor can show that, else opaque with the
// corners cut out of the window.

#include "RumoUI/Theme/DynamicColor.h"

#include <QWidget>

namespace rumo::ui {

class ControlWindow : public QWidget {
public:
    ControlWindow();

    // Menu-like: slightly see-through with a compositor; the same colours opaque without one.
    static DynamicColor backdropColor(bool translucent);

    bool translucent() const { return translucent_; }
    // Asked at every opening: a compositor may have come or gone.
    void setTranslucent(bool translucent);
    // Moves and sizes the window, its shape first.
    void setFrame(const QRect& frame);
    // Gives the window the keyboard focus at once, as a key window that does not activate anything else.
    void takeFocus();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateMask(QSize size);

    bool translucent_ = false;
};

} // namespace rumo::ui
