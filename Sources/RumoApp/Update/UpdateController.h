#pragma once
// The app's updates in one place: the updater, its schedule, and the update row's texts. The coordinator
// hands it quitting and what it knows of the control pop-up and the panel. Main thread.

#include "RumoApp/Update/UpdateSchedule.h"
#include "RumoApp/Update/Updater.h"
#include "RumoCore/Update/UpdateMode.h"

#include <QSettings>

#include <functional>
#include <string>

namespace rumo::app {

class UpdateController {
public:
    // `defaults` is shared with the rest of the app and must outlive the controller.
    UpdateController(QSettings& defaults, std::function<void()> quit, UpdateSchedule::Hooks hooks);

    // The schedule's start, last at launch, in the settings' mode.
    void start(UpdateMode mode) { schedule_.startUpdates(mode); }
    void setMode(UpdateMode mode) { updater_.mode = mode; }
    // The bus's "update" request: a check that installs, whatever the mode.
    void checkForUpdate() { schedule_.checkForUpdate(); }
    void checkIfDue() { updater_.checkIfDue(); }
    void install() { schedule_.installUpdate(); }
    void buttonPressed(UpdateMode mode) { schedule_.updateButtonPressed(mode); }

    // The control pop-up's update row.
    std::string status() const;
    std::string action() const;

private:
    Updater updater_;
    UpdateSchedule schedule_; // holds the update timer
};

} // namespace rumo::app
