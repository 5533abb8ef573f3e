/*
 * Turns events seen by two monitors into calls of one close callback, which may itself call
 * remove() while a monitor is still running it. remove() therefore uninstalls the monitors but
 * keeps them in retired_, and the next install() frees them.
 */
#include "RumoUI/Panel/ProcessCardTriggers.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace rumo::ui {

CardTriggers::CardTriggers(std::function<void()> close)
    : close_(std::move(close)) {}

CardTriggers::~CardTriggers() {
    remove();
}

void CardTriggers::install() {
    if (installed()) {
        return;
    }
    retired_.clear();
    monitors_.push_back(std::make_unique<OutsideMonitor>([this] { close_(); }));
    monitors_.push_back(std::make_unique<LocalMonitor>([this](QWindow&, QEvent& event) {
        const bool rightPress = event.type() == QEvent::MouseButtonPress &&
                                static_cast<QMouseEvent&>(event).button() == Qt::RightButton;
        const bool escape =
            event.type() == QEvent::KeyPress && static_cast<QKeyEvent&>(event).key() == Qt::Key_Escape;
        if (rightPress || escape) {
            close_();
        }
        return false; // the event goes on unchanged
    }));
}

void CardTriggers::remove() {
    for (auto& monitor : monitors_) {
        monitor->uninstall();
        retired_.push_back(std::move(monitor));
    }
    // Emptying the list makes installed() false, so install() can run again.
    monitors_.clear();
}

} // namespace rumo::ui
