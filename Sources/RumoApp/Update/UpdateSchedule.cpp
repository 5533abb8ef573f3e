#include "RumoApp/Update/UpdateSchedule.h"

#include <QString>

namespace rumo::app {

UpdateSchedule::UpdateSchedule(Updater& updater, QSettings& defaults, Hooks hooks)
    : updater_(updater)
    , defaults_(defaults)
    , hooks_(std::move(hooks)) {}

void UpdateSchedule::startUpdates(UpdateMode mode) {
    // Whatever the mode: a killed update's folder may hold the better part of a gigabyte.
    updater_.removeLeftovers();
    updater_.mode = mode;
    updater_.onChange = [this] {
        if (hooks_.controlShown && hooks_.controlShown() && hooks_.refreshControl) {
            hooks_.refreshControl();
        }
    };
    updater_.willRelaunch = [this] {
        if (hooks_.panelVisible && !hooks_.panelVisible()) {
            defaults_.setValue(QString::fromUtf8(startHiddenKey), true);
            defaults_.sync();
        }
    };
    QTimer::singleShot(firstCheckMs, &context_, [this] { updater_.checkIfDue(); });
    if (!timer_) {
        // Qt has no tolerance setting; a very coarse timer lets the system fold its wake-up into others.
        timer_ = new QTimer(&context_);
        timer_->setTimerType(Qt::VeryCoarseTimer);
        timer_->setInterval(repeatMs);
        QObject::connect(timer_, &QTimer::timeout, &context_, [this] { updater_.checkIfDue(); });
        timer_->start();
    }
}

void UpdateSchedule::checkForUpdate() {
    // Queued for the next turn of the event loop, so the caller returns before the check begins.
    QTimer::singleShot(0, &context_, [this] { updater_.check(true); });
}

void UpdateSchedule::installUpdate() {
    updater_.installFound();
}

void UpdateSchedule::updateButtonPressed(UpdateMode mode) {
    // A version already found is installed whatever the mode; the mode counts only when a new
    // check is needed.
    if (updater_.state().kind() == UpdaterState::Kind::available) {
        updater_.installFound();
        return;
    }
    bool install = mode == UpdateMode::install;
    QTimer::singleShot(0, &context_, [this, install] { updater_.check(install); });
}

} // namespace rumo::app
