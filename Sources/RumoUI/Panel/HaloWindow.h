#pragma once
// The halo's window: frameless, see-through, never focused, placed by us alone (the window manager
// neither frames it nor keeps it on screen, so the ring may reach past a screen edge like the panel).
// While it follows a panel it stands in for a child window: shown and hidden with the panel, moved with
// it, and stacked directly below it.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Panel/HaloView.h"

#include <QPointer>
#include <QWidget>

namespace rumo::ui {

class HaloWindow : public QWidget {
public:
    HaloWindow();

    HaloView& view() { return *view_; }

    // The halo's frame around a panel frame: grown by the ring on every side.
    static Rect frameAround(Rect panelFrame);

    // The frame in screen coordinates, in whole points; setting it does nothing when it would not change.
    Rect frame() const;
    void setFrame(Rect frame);

    // Starts or stops following `panel`; following shows the halo below it when the panel is shown.
    void follow(QWidget* panel);
    void unfollow();
    QWidget* followed() const { return panel_; }

    // Restacks the halo directly below the panel's top-level X window; nothing off X11.
    void orderBelow(QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillWithRing();

    HaloView* view_;
    QPointer<QWidget> panel_;
    QMetaObject::Connection panelGone_;
};

// A window's outer frame in screen coordinates.
Rect frameOf(const QWidget& window);

} // namespace rumo::ui
