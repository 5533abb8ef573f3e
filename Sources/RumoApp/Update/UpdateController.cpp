/*
 * Wires the updater to the system's environment and the schedule to the updater, which therefore
 * has to be declared first. The row's texts are worked out from the updater's state at each call.
 */
#include "RumoApp/Update/UpdateController.h"

#include "RumoApp/Update/UpdateTexts.h"

namespace rumo::app {

UpdateController::UpdateController(QSettings& defaults, std::function<void()> quit,
                                   UpdateSchedule::Hooks hooks)
    : updater_(UpdaterEnvironment::system(defaults, std::move(quit)))
    , schedule_(updater_, defaults, std::move(hooks)) {}

std::string UpdateController::status() const {
    return UpdateTexts::status(updater_.current(), updater_.state());
}

std::string UpdateController::action() const {
    return UpdateTexts::action(updater_.state(), updater_.canInstall());
}

} // namespace rumo::app
