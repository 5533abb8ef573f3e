#pragma once
// The panel's window: frameless, a tool window (no taskbar or pager entry), shown without taking focus,
// kept on top and on every desktop while floating. Its backdrop is see-through with rounded corners where a
// compositor runs and an opaque palette colour where none does. It holds the canvas and tells the delegate
// of moves and resizes.
//
// Qt says nothing of a live resize, so one is inferred: a resize to a size the app did not ask for (a window
// manager's resize, xdotool) begins one, and it ends 0.2 s after the last such resize.

#include "RumoApp/PanelWindow/ExposeCoalescer.h"
#include "RumoUI/Geometry/Geometry.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <deque>
#include <functional>

namespace rumo::app {

class FloatingPanel : public QWidget {
public:
    static constexpr std::chrono::milliseconds liveResizeQuiet{200};
    static constexpr double cornerRadius = 12;

    // `translucent`: draw a see-through backdrop (needs a compositor; fixed when the window is made).
    explicit FloatingPanel(bool translucent);

    // The frame on screen, in whole points.
    ui::Rect frame() const;
    // Moves and sizes the window to `frame`, rounded to whole points; nothing when it is there already.
    void setFrame(const ui::Rect& frame);

    // The content: the canvas, kept filling the window.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    // Floating: above normal windows and on every desktop; otherwise a normal window on the current one.
    // Said to the window manager in the window's own hints, not through Qt's stays-on-top flag: changing
    // that makes Qt replace the X window at its next showing, behind the id every hint here was set on.
    void setFloating(bool on);
    bool floating() const { return floating_; }
    // Shown and in front, without taking focus. A window manager drops the hints of a window that is
    // withdrawn, so they are given again before it maps it; once shown, a floating panel is asked onto
    // every desktop, and one that does not float onto the desktop in use (raised where it was, it would
    // show nowhere the user looks).
    void bringForward();

    bool inLiveResize() const { return liveResizing_; }
    // The frame before the live resize that runs began; the frame itself when none runs.
    ui::Rect restingFrame() const { return liveResizing_ ? resting_ : frame(); }
    bool translucent() const { return translucent_; }

    std::function<void()> onMove = [] {};
    std::function<void()> onResize = [] {};
    std::function<void()> onLiveResizeStart = [] {};
    std::function<void()> onLiveResizeEnd = [] {};

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool askedFor(QSize size);

    bool translucent_;
    bool floating_ = false;
    QWidget* content_ = nullptr;
    // Sizes the app asked for recently: their resize events are its own.
    struct Asked {
        QSize size;
        std::chrono::steady_clock::time_point when;
    };
    std::deque<Asked> asked_;
    bool liveResizing_ = false;
    ui::Rect resting_;
    QTimer liveResizeEnd_;
    ExposeCoalescer exposes_{this};
};

} // namespace rumo::app
