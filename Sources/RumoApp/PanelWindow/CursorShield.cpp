/*
 * Holds a drag's cursor by windows where prepare made some, and by a mouse grab otherwise. Whether
 * windows_ is empty decides which; lower undoes either and keeps the windows for the next raise,
 * while release destroys them too.
 */
#include "RumoApp/PanelWindow/CursorShield.h"

#include "RumoUI/Surface/Compositor.h"

#include <QGuiApplication>
#include <QScreen>

namespace rumo::app {

CursorShield::~CursorShield() {
    release();
}

void CursorShield::prepare() {
    // Built afresh each time, because existing windows do not follow a screen that is added or
    // resized later.
    release();
    if (!ui::Compositor::active()) {
        return;
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        auto window =
            std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                                   Qt::X11BypassWindowManagerHint);
        window->setAttribute(Qt::WA_TranslucentBackground);
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->setGeometry(screen->geometry());
        windows_.push_back(std::move(window));
    }
}

void CursorShield::raise(QWidget* owner, Qt::CursorShape shape) {
    if (windows_.empty()) {
        prepare();
    }
    // Still empty after prepare means the grab is needed; without an owner nothing is raised.
    if (windows_.empty()) {
        if (owner) {
            grabbed_ = owner;
            owner->grabMouse(QCursor(shape));
        }
        return;
    }
    for (auto& window : windows_) {
        window->setCursor(shape);
        window->show();
        window->raise();
    }
}

void CursorShield::lower() {
    for (auto& window : windows_) {
        window->hide();
    }
    // A QPointer, so an owner destroyed during the drag reads as null here.
    if (grabbed_) {
        grabbed_->releaseMouse();
        grabbed_ = nullptr;
    }
}

void CursorShield::release() {
    lower();
    windows_.clear();
}

} // namespace rumo::app
