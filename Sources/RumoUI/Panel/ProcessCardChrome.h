#pragma once
// The window the process card and the hover chip share: frameless, placed by us alone (the window manager
// neither frames, moves nor focuses it, as with a tooltip), never taking the keyboard or the pointer, so
// the panel below keeps working. Rounded: see-through corners where a compositor can show them, else the
// corners are cut out of the window. While attached to a panel it stands in for a child window: raised
// above the panel, moved with it and ordered out when the panel hides or goes.

#include "RumoUI/Control/RoundedWindow.h"
#include "RumoUI/Geometry/Geometry.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace rumo::ui {

class FloatingWindow : public RoundedWindow {
public:
    FloatingWindow(const QString& title, double cornerRadius);
    ~FloatingWindow() override;

    // A frame in screen points rounded to whole points, as windows take it.
    static QRect wholePoints(const Rect& frame);
    // The visible frame of the panel's screen, else of the primary screen; none without a screen.
    static std::optional<Rect> visibleFrame(const QWidget* panel);

    // Shows the window above `panel` and follows it; nothing more when already attached to it.
    void attach(QWidget* panel);
    QWidget* attachedTo() const { return panel_; }
    // Stops following and hides.
    void orderOut();
    // Runs when the window went out without orderOut(): its panel hid or went, or Qt took the native window
    // away (it hides the widget then, and nothing else tells its owner).
    std::function<void()> onLost;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void detach();
    void lost();

    bool orderingOut_ = false;
    QPointer<QWidget> panel_;
    QMetaObject::Connection panelGone_;
};

} // namespace rumo::ui
