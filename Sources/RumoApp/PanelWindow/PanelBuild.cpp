/*
 * Builds the panel and keeps its size and place in order. buildPanel makes the window, wires the
 * canvas, halo and window callbacks to the delegate, restores frame and layout, and sets up the
 * observer last. Later, relayout renders the model's layout and hug fits the frame to it from the
 * nearest corner. hug also keeps the settling flag in step with the glide and saves the layout
 * choice.
 */
#include "RumoApp/App/AppDelegate.h"

#include "RumoApp/PanelWindow/Screens.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Surface/Compositor.h"
#include "RumoUI/Theme/MotionPreferences.h"

#include <QPointer>

#include <cmath>

namespace rumo::app {

void AppDelegate::buildPanel() {
    panel = std::make_unique<FloatingPanel>(ui::Compositor::active());
    panel->setFloating(model.config().floating);
    applyResizable();
    panel->setContent(model.canvasView());

    // The canvas and halo callbacks hold this guarded pointer and do nothing once it reads null.
    QPointer<AppDelegate> self(this);
    PanelCanvasView& canvas = *model.canvasView();
    canvas.onTogglePin = [self] {
        if (self) {
            self->togglePin();
        }
    };
    canvas.onHide = [self] {
        if (self) {
            self->hidePanel();
        }
    };
    canvas.onSort = [self](ProcessSort sort) {
        if (self) {
            self->setProcessSort(sort);
        }
    };
    canvas.onContextMenu = [self](ui::Point at, std::optional<std::string> key) {
        if (self) {
            self->showControl(at, key);
        }
    };
    auto edgeDrag = [self](ui::PanelEdges edges) {
        if (self) {
            self->resize(edges);
        }
    };
    canvas.onEdgeDrag = edgeDrag;
    halo.onEdgeDrag = edgeDrag;
    panel->onMove = [this] { windowDidMove(); };
    panel->onResize = [this] { windowDidResize(); };
    panel->onLiveResizeStart = [this] { windowWillStartLiveResize(); };
    panel->onLiveResizeEnd = [this] { windowDidEndLiveResize(); };

    const ui::Size minimum = model.size(minimumLayout);
    // Rounded up, since a minimum of 200.3 cut to 200 would be too small for the smallest layout;
    // 201 holds it.
    panel->setMinimumSize(static_cast<int>(std::ceil(minimum.width)),
                          static_cast<int>(std::ceil(minimum.height)));

    if (const auto screen = mainScreen()) {
        panel->setFrame({PanelGeometry::firstPlacement(screen->visible, PanelGeometry::initialSize),
                         PanelGeometry::initialSize});
    }
    // A saved frame replaces the first placement. It may lie on a screen that is no longer there,
    // so pullOnScreen has to come after it.
    if (const auto saved = defaults.panelFrame()) {
        panel->setFrame(*saved);
    }
    pullOnScreen();

    const auto restored = defaults.layoutChoice([this](const LayoutCandidate& c) { return model.offers(c); });
    // Set before hug, which takes its target size from the model and then saves this choice.
    model.setChoice(restored.value_or(PanelModel::firstChoice));
    hug(nearestCorner(), false);

    observer = makeObserver_ ? makeObserver_(*panel) : std::make_unique<PanelWindowObserver>(panel.get());
    observer->onChange = [this] { windowDidChangeOcclusionState(); };
}

void AppDelegate::applyResizable() {
    // X11 has no resizable bit that would spare the app's own resizes, and a frameless window offers the
    // window manager no edges: with edge resizing on, the canvas and the halo resize the panel; with it off,
    // whatever resize a window manager makes is taken as a live resize (FloatingPanel).
    placeHalo();
}

void AppDelegate::placeHalo() {
    // A hidden panel gets no halo. During buildPanel the panel has not been shown yet, so this
    // detaches; the halo needs another call once the panel is visible.
    if (panel && model.config().resizeEdges && panel->isVisible()) {
        halo.attach(panel.get());
    } else {
        halo.detach();
    }
}

void AppDelegate::pullOnScreen() {
    if (!panel) {
        return;
    }
    const ui::Rect frame = panel->frame();
    const auto main = mainScreen();
    const auto target = PanelGeometry::pulledOnScreen(frame, visibleFrames(),
                                                      main ? std::optional(main->visible) : std::nullopt);
    // No target leaves the frame alone; otherwise only the position changes and the size is kept.
    if (target) {
        panel->setFrame({*target, frame.size()});
    }
}

AppDelegate::Anchor AppDelegate::nearestCorner() const {
    if (!panel) {
        return {};
    }
    const ui::Rect frame = panel->frame();
    auto screen = screenOf(frame);
    // A frame that is on no screen is measured against the main one; with no screen at all the
    // geometry gets nullopt.
    if (!screen) {
        screen = mainScreen();
    }
    return PanelGeometry::nearestCorner(frame, screen ? std::optional(screen->visible) : std::nullopt);
}

void AppDelegate::hug(Anchor keeping, bool animated) {
    if (!panel) {
        return;
    }
    const ui::Rect frame = panel->frame();
    const ui::Rect target = PanelGeometry::hugTarget(frame, model.hugSize(), keeping);
    if (target == frame) {
        return;
    }
    const bool animate = animated && model.config().motion && model.motionAllowed &&
                         !ui::MotionPreferences::shared().reduceMotion();
    // Stopped on both paths, before the frame is driven from here.
    snapMotion.stop();
    if (animate) {
        // Stays set until the glide completes. Stopping a glide drops its completion, so code that
        // cuts one short has to clear the flag itself, as the other branch does.
        settling = true;
        QPointer<AppDelegate> self(this);
        glide.start(panel.get(), frame, target, ui::mediaTime(), [self] {
            if (self) {
                self->settling = false;
                self->snapToMargins();
            }
        });
    } else {
        // A glide cut short never reaches its end, which would have cleared settling: with it left set,
        // no move would snap to the margins again.
        glide.stop();
        settling = false;
        panel->setFrame(target);
    }
    // Saved at once, even with a glide still running, because the choice is stored and not the
    // frame in motion.
    defaults.setLayoutChoice(model.choice());
}

void AppDelegate::relayout() {
    if (!panel) {
        return;
    }
    const ui::Size minimum = model.size(minimumLayout);
    panel->setMinimumSize(static_cast<int>(std::ceil(minimum.width)),
                          static_cast<int>(std::ceil(minimum.height)));
    // A choice the model has stopped offering is replaced by one picked for the present frame
    // size. This comes before render and hug, so that both work from a layout on offer.
    if (!model.offers(model.choice().candidate)) {
        model.setChoice(model.choice(frameSize(), false));
    }
    model.render(false);
    hug(nearestCorner(), false);
}

} // namespace rumo::app
