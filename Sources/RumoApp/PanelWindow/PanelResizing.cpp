/*
 * Turns moves and resizes of the panel into saved frames, layout choices and a final hug of the
 * content. A move restarts a short timer, and when it runs out the panel glides to the margins it
 * is near. A resize refits the layout as it goes, and endResize compares the frame it began with,
 * kept in resizeStart, with the last one to pick the corner that stays. The edge drag takes that
 * path from a nested event loop, with edgeResizing set meanwhile to hold off snaps and a second
 * drag.
 */
#include "RumoApp/PanelWindow/PanelWindowController.h"

#include "RumoApp/PanelWindow/Screens.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Panel/PanelCanvasView.h"
#include "RumoUI/Text/Typesetter.h"
#include "RumoUI/X11/Pointer.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>

namespace rumo::app {
namespace {

// How often the edge drag re-applies its cursor (about 1/120 s); every 32nd time it also asks the server
// whether the button is still down, and ends the drag once it was up at two such checks in a row, so a
// release that never reached the app (a grab taken by another client) cannot leave the panel following the
// pointer, while events still queued from a quick drag are always taken in first.
constexpr std::chrono::milliseconds cursorRefresh{8};
constexpr int buttonCheckEvery = 32;

// Follows the pointer from an app-wide event filter while a nested loop runs, until the first button is up.
class EdgeTracker : public QObject {
public:
    EdgeTracker(std::function<void(QPointF)> moved)
        : moved_(std::move(moved)) {
        // A filter on the application sees the events of all its objects, so the drag goes on
        // whichever window the pointer is over.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~EdgeTracker() override { QCoreApplication::instance()->removeEventFilter(this); }

    void run() {
        // The end may come before the loop starts, and a quit sent to a loop that is not running
        // is lost; the flag keeps run from waiting then.
        if (!ended_) {
            loop_.exec();
        }
    }
    void end() {
        ended_ = true;
        loop_.quit();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A move without the left button means its release was missed, so the drag ends and
            // this position is not applied.
            if (!(mouse->buttons() & Qt::LeftButton)) {
                end();
            } else {
                moved_(mouse->globalPosition());
            }
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                end();
            }
            return true;
        }
        return false;
    }

private:
    std::function<void(QPointF)> moved_;
    QEventLoop loop_;
    bool ended_ = false;
};

} // namespace

void PanelWindowController::windowDidMove() {
    // Stopping first makes the delay count from the last move of a series.
    snapWork.stop();
    if (!panel) {
        return;
    }
    if (!panel->inLiveResize()) {
        defaults_.setPanelFrame(panel->frame());
    }
    // The moves of a hug's glide arm no snap; the glide calls snapToMargins itself when it ends.
    if (settling || panel->inLiveResize() || edgeResizing) {
        return;
    }
    snapWork.start();
}

void PanelWindowController::snapToMargins() {
    if (!panel || panel->inLiveResize() || edgeResizing || settling) {
        return;
    }
    // The X server's answer comes first, Qt's own button state only when the server gives none. A
    // held button may mean the window is still being dragged.
    if (x11::anyButtonDown().value_or(QGuiApplication::mouseButtons() != Qt::NoButton)) {
        return;
    }
    const ui::Rect frame = panel->frame();
    const auto screen = screenOf(frame);
    if (!screen) {
        return;
    }
    // With a visible frame that starts at x 0, a left edge at 20 is 6 from the margin at 14, under
    // the limit of 12, so it goes to 14.
    const ui::Rect target = PanelGeometry::rounded(PanelGeometry::snapped(frame, screen->visible));
    if (target == frame) {
        return;
    }
    snapMotion.start(panel.get(), frame, target, ui::mediaTime(), nullptr);
}

void PanelWindowController::windowWillStartLiveResize() {
    // Both motions stop before the user's resize, or two sources would set the frame. A stopped
    // glide does not run its end, so settling is cleared by hand.
    glide.stop();
    snapMotion.stop();
    settling = false;
    resizeStart = panel->restingFrame();
    model_.canvasView()->dismissHover();
}

void PanelWindowController::windowDidResize() {
    if (!panel) {
        return;
    }
    halo.fit(panel->frame());
    if (!panel->inLiveResize()) {
        defaults_.setPanelFrame(panel->frame());
    }
    // The app's own resizes, such as a hug, end here: fitting a layout to them could change the
    // very choice they came from.
    if (!panel->inLiveResize() && !edgeResizing) {
        return;
    }
    const LayoutChoice fitted = model_.choice(frameSize(), true);
    if (fitted != model_.choice()) {
        model_.setChoice(fitted);
    }
}

void PanelWindowController::windowDidEndLiveResize() {
    endResize();
}

void PanelWindowController::endResize() {
    if (!panel) {
        return;
    }
    ui::Typesetter::trim();
    model_.setChoice(model_.choice(frameSize(), false));
    const Anchor nearest = nearestCorner();
    // If the left edge went from x 100 to 60 and the right edge stayed at 400, the right edge is
    // kept and the hug changes the width on the left.
    const Anchor keep =
        resizeStart ? PanelGeometry::cornerAfterResize(*resizeStart, panel->frame(), nearest) : nearest;
    resizeStart.reset();
    hug(keep, true);
}

void PanelWindowController::resize(ui::PanelEdges edges) {
    // The nested loop below still delivers events, so a second drag could be asked for during the
    // first; the flag refuses it.
    if (!panel || edgeResizing) {
        return;
    }
    glide.stop();
    snapMotion.stop();
    settling = false;
    const ui::Rect start = panel->frame();
    resizeStart = start;
    model_.canvasView()->dismissHover();
    edgeResizing = true;

    const QPointF origin = QCursor::pos();
    const ui::Size minimum{static_cast<double>(panel->minimumWidth()),
                           static_cast<double>(panel->minimumHeight())};
    shield.raise(panel.get(), ui::resizeCursor(edges));
    model_.canvasView()->holdResizeCursor(edges);

    QPointer<PanelWindowController> self(this);
    EdgeTracker tracker([&](QPointF at) {
        // The offset counts from the start of the drag, not from the last move, so rounding and
        // the minimum size add up no error. A pointer that went from x 500 to 480 gives -20, and a
        // left edge drag turns a width of 300 into 320.
        const ui::Point offset{at.x() - origin.x(), at.y() - origin.y()};
        panel->setFrame(PanelGeometry::edgeDragFrame(start, offset, edges, minimum));
        model_.canvasView()->keepResizeCursor();
    });
    QTimer keep;
    int ticks = 0;
    int upChecks = 0;
    connect(&keep, &QTimer::timeout, &keep, [&] {
        if (!self) {
            tracker.end();
            return;
        }
        model_.canvasView()->keepResizeCursor();
        if (++ticks % buttonCheckEvery == 0) {
            // The check comes every 32 * 8 = 256 ms, so a missed release is noticed after roughly
            // a quarter to half a second. No answer from the server counts as still down and
            // resets the count.
            upChecks = x11::firstButtonDown().value_or(true) ? 0 : upChecks + 1;
            if (upChecks >= 2) {
                tracker.end();
            }
        }
    });
    keep.setTimerType(Qt::PreciseTimer);
    keep.start(cursorRefresh);
    tracker.run();
    keep.stop();
    // An event handled in the nested loop may have destroyed the controller; no member may be
    // touched then.
    if (!self) {
        return;
    }
    model_.canvasView()->releaseResizeCursor();
    shield.lower();
    // Cleared before endResize, or the hug's resizes would be taken for the user's and the snap at
    // the end of its glide would be refused.
    edgeResizing = false;
    endResize();
}

void PanelWindowController::resize(const std::optional<QString>& request) {
    if (!request || !panel) {
        return;
    }
    const auto size = PanelGeometry::parseSizeRequest(request->toStdString());
    if (!size) {
        return;
    }
    model_.setChoice(model_.choice(*size, false));
    // The panel takes the size of the layout chosen for the request, which need not be the
    // requested size. Without animation the frame is final at once, so pullOnScreen judges the
    // right one.
    hug({true, true}, false);
    pullOnScreen();
}

} // namespace rumo::app
