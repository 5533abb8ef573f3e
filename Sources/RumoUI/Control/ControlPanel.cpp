/*
 * Opens, places, fades and closes the pop-up window and passes what its face reports on to the
 * shell's callbacks. Opening gives the face its state, fits the window on screen, starts the fade
 * in and then installs the monitors that close it. Closing removes the monitors first and hides
 * the window only when the fade out ends. The opening counter and the monitor list together tell
 * that late step whether the pop-up was opened again meanwhile. Changes of state or height end in
 * the same fitting step.
 */
#include "RumoUI/Control/ControlPanel.h"

#include "RumoUI/Control/ControlLayout.h"
#include "RumoUI/Surface/Compositor.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace rumo::ui {

namespace {

Rect fromQRect(const QRect& r) {
    return {double(r.x()), double(r.y()), double(r.width()), double(r.height())};
}

// Rounds the edges and takes the size from them, so the far edge is off by no more than half a
// point. A top of 10.4 and a height of 20.2 give 10 and 31, thus a height of 21.
QRect wholePoints(const Rect& r) {
    const long left = std::lround(r.x);
    const long top = std::lround(r.y);
    return {int(left), int(top), int(std::lround(r.maxX()) - left), int(std::lround(r.maxY()) - top)};
}

ControlPanel::ScreenArea areaOf(const QScreen& screen) {
    return {fromQRect(screen.geometry()), fromQRect(screen.availableGeometry())};
}

} // namespace

// The window must be made before the face, which takes it as parent and is deleted by it.
ControlPanel::ControlPanel(State state, Ticker& ticker)
    : window_(std::make_unique<ControlWindow>())
    , face_(new ControlFace(std::move(state), window_.get(), ticker))
    , fade_(ticker) {
    face_->setGeometry(0, 0, int(ControlLayout::width), int(face_->faceHeight()));
    window_->resize(face_->size());
    // Looks at the panel's onChange on each call, so the shell may set it after construction.
    face_->onChange = [this](const Config& config, const std::string& key, const std::string& value) {
        if (onChange) {
            onChange(config, key, value);
        }
    };
    face_->onResize = [this] { fit(); };
    face_->onAction = [this](ControlAction action) { perform(action); };
}

// The monitors and the fade's ending hold this object's pointer, so both are stopped before the
// members go.
ControlPanel::~ControlPanel() {
    unwatch();
    fade_.stop();
}

// Where the pop-up closes, dismiss comes before the callback but only starts the fade, so the
// callback runs with the window still visible. Quit, update and login item leave it open.
void ControlPanel::perform(ControlAction action) {
    auto call = [](const std::function<void()>& callback) {
        if (callback) {
            callback();
        }
    };
    switch (action.kind) {
    case ControlAction::Kind::endProcess:
        dismiss();
        if (onEndProcess) {
            onEndProcess(action.force);
        }
        return;
    case ControlAction::Kind::togglePanel:
        dismiss();
        call(onTogglePanel);
        return;
    case ControlAction::Kind::quit:
        call(onQuit);
        return;
    case ControlAction::Kind::openFile:
        dismiss();
        call(onOpenFile);
        return;
    case ControlAction::Kind::update:
        call(onUpdate);
        return;
    case ControlAction::Kind::loginItem:
        call(onLoginItem);
        return;
    }
}

void ControlPanel::show(const State& state, Point at, const std::optional<ProcessContext>& process) {
    ControlFace& face = *face_;
    // The face is kept between openings and may still be expanded from the last one.
    if (face.expanded()) {
        face.setExpanded(false);
        face.build();
    }
    face.apply(state, process);
    const double h = height(face.process().has_value(), face.expanded());
    // Sets the wanted corner first, because fit takes its position from the window's geometry.
    window_->setFrame(wholePoints({at.x, at.y, ControlLayout::width, h}));
    fit();

    // Makes the number held by an earlier fade out stale, so that its ending cannot hide this
    // opening.
    ++showing_;
    fade_.stop();
    window_->setTranslucent(Compositor::active());
    // Transparent before it is shown, so the window does not flash at full opacity ahead of the
    // fade.
    window_->setWindowOpacity(0);
    window_->show();
    window_->raise();
    window_->takeFocus();
    // A screen of another density than the one the icons were drawn for.
    if (face.backingScale() != face.buildScale()) {
        // Checked after show, when the window handle exists and gives the density of its own
        // screen.
        face.build();
    }
    fade_.run(*window_, 1, fadeIn);
    watch();
}

void ControlPanel::dismiss() {
    if (!window_->isVisible()) {
        return;
    }
    unwatch();
    const int token = showing_;
    fade_.run(*window_, 0, fadeOut, [this, token] {
        // If dismiss noted 3 and a show raised the counter to 4, the window stays.
        if (showing_ == token && monitors_.empty()) {
            window_->hide();
        }
    });
}

void ControlPanel::refresh(const State& state) {
    if (!window_->isVisible()) {
        return;
    }
    face_->apply(state);
    fit();
}

bool ControlPanel::isShown() const {
    return window_->isVisible();
}

// Keeps the window's corner and takes the face's current height, then moves the result only as far
// as the screen requires.
void ControlPanel::fit() {
    const double h = face_->faceHeight();
    const QRect now = window_->geometry();
    std::vector<ScreenArea> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.push_back(areaOf(*screen));
    }
    std::optional<ScreenArea> main;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        main = areaOf(*primary);
    }
    const QRect target =
        wholePoints(fitted({double(now.x()), double(now.y()), ControlLayout::width, h}, screens, main));
    window_->setFrame(target);
    face_->setGeometry(0, 0, int(ControlLayout::width), int(h));
}

void ControlPanel::watch() {
    // Opening a pop-up that is already open must not leave two sets of monitors.
    unwatch();
    retired_.clear();
    monitors_.push_back(std::make_unique<OutsideMonitor>([this] {
        if (!face_->choosing()) {
            dismiss();
        }
    }));
    monitors_.push_back(std::make_unique<LocalMonitor>([this](QWindow& window, QEvent& event) {
        // While a menu is open the menu has the input: its own Escape closes only the menu.
        if (face_->choosing()) {
            return false;
        }
        if (event.type() == QEvent::KeyPress && static_cast<QKeyEvent&>(event).key() == Qt::Key_Escape) {
            // Returning true keeps this Escape from going further.
            dismiss();
            return true;
        }
        if (event.type() == QEvent::MouseButtonPress) {
            const Qt::MouseButton button = static_cast<QMouseEvent&>(event).button();
            if ((button == Qt::LeftButton || button == Qt::RightButton) &&
                &window != window_->windowHandle()) {
                dismiss(); // the press goes on to its window
            }
        }
        return false;
    }));
}

// A monitor's own handler can get here through dismiss. Destroying the monitor at once would
// destroy the function that is still running, so it is only uninstalled and set aside.
void ControlPanel::unwatch() {
    for (auto& monitor : monitors_) {
        monitor->uninstall();
        retired_.push_back(std::move(monitor));
    }
    monitors_.clear();
}

std::unique_ptr<ControlFace> ControlPanel::picture(const State& state, bool expanded,
                                                   const std::optional<ProcessContext>& process) {
    auto face = std::make_unique<ControlFace>(state);
    face->apply(state, process);
    if (expanded && !face->expanded()) {
        face->setExpanded(true);
        face->build();
    }
    // Sized last, since the height depends on the process and on the expanded list.
    face->resize(int(ControlLayout::width), int(face->faceHeight()));
    return face;
}

} // namespace rumo::ui
