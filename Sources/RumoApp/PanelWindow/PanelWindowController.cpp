/*
 * Builds the panel window around the model's canvas and keeps it on a screen and as large as its
 * content. Layout changes end in hug, which asks the model for the content's size, keeps one
 * corner in place and either glides to the new frame or sets it at once. The settling flag is
 * shared with the move handling, so that a glide's own moves start no snap. The canvas belongs to
 * the model and only lives in the window, so it is taken out before the window goes.
 */
#include "RumoApp/PanelWindow/PanelWindowController.h"

#include "RumoApp/PanelWindow/Screens.h"
#include "RumoUI/Panel/PanelCanvasView.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Surface/Compositor.h"
#include "RumoUI/Theme/MotionPreferences.h"

#include <QPointer>

#include <cmath>

namespace rumo::app {

const LayoutChoice PanelWindowController::minimumLayout{{Tier::micro, 1, 0, std::nullopt, false}, 0.45, 0, 0};

PanelWindowController::PanelWindowController(ui::PanelModel& model, AppDefaults& defaults, Hooks hooks)
    : model_(model)
    , defaults_(defaults)
    , hooks_(std::move(hooks)) {
    // Single shot, since each move starts it anew: 0.25 s * 1000 gives a wait of 250 ms after the
    // last move.
    snapWork.setSingleShot(true);
    snapWork.setInterval(static_cast<int>(PanelGeometry::snapDelay * 1000));
    connect(&snapWork, &QTimer::timeout, this, [this] { snapToMargins(); });
}

PanelWindowController::~PanelWindowController() {
    // The glides, the halo and the shield were given the raw panel pointer, so they let go of it
    // before close frees the window.
    stopMotion();
    close();
}

void PanelWindowController::stopMotion() {
    glide.stop();
    snapMotion.stop();
    snapWork.stop();
    halo.detach();
    shield.release();
}

void PanelWindowController::close() {
    // The canvas is the model's: take it out of the window before the window goes.
    if (panel && model_.canvasView()) {
        // Qt deletes children with their parent, so a canvas left in the window would be destroyed
        // while the model still holds it.
        model_.canvasView()->setParent(nullptr);
    }
    panel.reset();
}

void PanelWindowController::prepareShield() {
    if (model_.config().resizeEdges) {
        shield.prepare();
    }
}

// The model's config must already hold the new value: placeHalo reads it from there, not from the
// argument.
void PanelWindowController::resizeEdgesChanged(bool on) {
    if (on) {
        shield.prepare();
    } else {
        shield.release();
    }
    applyResizable();
}

void PanelWindowController::screensChanged() {
    pullOnScreen();
    // One shield window per screen there is now.
    prepareShield();
}

ui::Size PanelWindowController::frameSize() const {
    return panel ? panel->frame().size() : PanelGeometry::initialSize;
}

// The frame is settled in steps, each able to override the one before: the default place, the
// saved frame, the pull onto a screen, then the hug for the restored layout.
void PanelWindowController::build() {
    panel = std::make_unique<FloatingPanel>(ui::Compositor::active());
    panel->setFloating(model_.config().floating);
    applyResizable();
    panel->setContent(model_.canvasView());

    // The canvas can outlive the controller, so its callbacks hold a guarded pointer and do
    // nothing once the controller is gone. The panel's callbacks further down capture this
    // directly, as the controller owns the panel.
    QPointer<PanelWindowController> self(this);
    ui::PanelCanvasView& canvas = *model_.canvasView();
    canvas.onTogglePin = [self] {
        if (self) {
            self->hooks_.togglePin();
        }
    };
    canvas.onHide = [self] {
        if (self) {
            self->hooks_.hide();
        }
    };
    canvas.onSort = [self](ProcessSort sort) {
        if (self) {
            self->hooks_.sort(sort);
        }
    };
    canvas.onContextMenu = [self](ui::Point at, std::optional<std::string> key) {
        if (self) {
            self->hooks_.contextMenu(at, key);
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

    const ui::Size minimum = model_.size(minimumLayout);
    // Rounded up because the window takes whole points: a minimum width of 187.2 becomes 188,
    // where 187 would cut into the content.
    panel->setMinimumSize(static_cast<int>(std::ceil(minimum.width)),
                          static_cast<int>(std::ceil(minimum.height)));

    if (const auto screen = mainScreen()) {
        // On a visible frame from 0 to 1920 across, a width of 300 and a margin of 14 put the left
        // edge at 1920 - 14 - 300 = 1606.
        panel->setFrame({PanelGeometry::firstPlacement(screen->visible, PanelGeometry::initialSize),
                         PanelGeometry::initialSize});
    }
    if (const auto saved = defaults_.panelFrame()) {
        panel->setFrame(*saved);
    }
    // A saved frame may lie on a screen that is no longer there.
    pullOnScreen();

    const auto restored = defaults_.layoutChoice([this](const LayoutCandidate& c) { return model_.offers(c); });
    // With no restored choice the model's first choice is used, so the hug below has a layout to
    // measure.
    model_.setChoice(restored.value_or(ui::PanelModel::firstChoice));
    hug(nearestCorner(), false);

}

void PanelWindowController::applyResizable() {
    // X11 has no resizable bit that would spare the app's own resizes, and a frameless window offers the
    // window manager no edges: with edge resizing on, the canvas and the halo resize the panel; with it off,
    // whatever resize a window manager makes is taken as a live resize (FloatingPanel).
    placeHalo();
}

void PanelWindowController::placeHalo() {
    // Visibility is read at the time of the call, so this has to be called again after the panel
    // is shown or hidden.
    if (panel && model_.config().resizeEdges && panel->isVisible()) {
        halo.attach(panel.get());
    } else {
        halo.detach();
    }
}

void PanelWindowController::pullOnScreen() {
    if (!panel) {
        return;
    }
    const ui::Rect frame = panel->frame();
    const auto main = mainScreen();
    const auto target = PanelGeometry::pulledOnScreen(frame, visibleFrames(),
                                                      main ? std::optional(main->visible) : std::nullopt);
    if (target) {
        // Only the position changes; the size stays as it was.
        panel->setFrame({*target, frame.size()});
    }
}

PanelWindowController::Anchor PanelWindowController::nearestCorner() const {
    if (!panel) {
        return {};
    }
    const ui::Rect frame = panel->frame();
    auto screen = screenOf(frame);
    // A panel on no screen is measured against the main one; with no screen at all the corner is
    // top right.
    if (!screen) {
        screen = mainScreen();
    }
    return PanelGeometry::nearestCorner(frame, screen ? std::optional(screen->visible) : std::nullopt);
}

void PanelWindowController::hug(Anchor keeping, bool animated) {
    if (!panel) {
        return;
    }
    const ui::Rect frame = panel->frame();
    // With the right edge kept, a frame at x 100 and 300 wide ends at 400; content 340 wide moves
    // its left edge to 60.
    const ui::Rect target = PanelGeometry::hugTarget(frame, model_.hugSize(), keeping);
    if (target == frame) {
        return;
    }
    // The caller, the config, the model and the reduced motion preference must all allow a glide;
    // otherwise the frame is set in one step.
    const bool animate = animated && model_.config().motion && model_.motionAllowed &&
                         !ui::MotionPreferences::shared().reduceMotion();
    // A snap still under way would set the same panel's frame against the hug.
    snapMotion.stop();
    if (animate) {
        // Set before the glide starts, since its first move already goes through windowDidMove,
        // which would arm the snap timer.
        settling = true;
        QPointer<PanelWindowController> self(this);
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
    defaults_.setLayoutChoice(model_.choice());
}

void PanelWindowController::relayout() {
    if (!panel) {
        return;
    }
    const ui::Size minimum = model_.size(minimumLayout);
    panel->setMinimumSize(static_cast<int>(std::ceil(minimum.width)),
                          static_cast<int>(std::ceil(minimum.height)));
    // A choice the model still offers is kept; otherwise a new one is fitted to the present frame.
    // This comes before the render and the hug, as the hug takes its size from the model.
    if (!model_.offers(model_.choice().candidate)) {
        model_.setChoice(model_.choice(frameSize(), false));
    }
    model_.render(false);
    hug(nearestCorner(), false);
}

} // namespace rumo::app
