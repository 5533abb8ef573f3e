#pragma once
// Ending a process from the control pop-up: the process control over the system, the alerts that confirm,
// and the target the last opening aimed at. Main thread.

#include "RumoApp/ProcessEnding/EndingAlerts.h"
#include "RumoApp/ProcessEnding/ProcessEnding.h"
#include "RumoCore/Model/Process.h"
#include "RumoSensors/Control/ProcessControl.h"

#include <optional>

namespace rumo::app {

class EndingController {
public:
    EndingController();
    EndingController(const EndingController&) = delete;
    EndingController& operator=(const EndingController&) = delete;

    // Aims at the row and gives its context for the pop-up; without a row, clears the target, so a key
    // that left the snapshot cannot end what the last opening aimed at.
    std::optional<ProcessContext> aim(const std::optional<ProcessSample>& row);
    // Confirms, then ends the target; nothing without one.
    void end(bool force) { ending_.end(force); }
    const std::optional<ProcessTarget>& target() const { return ending_.target(); }

private:
    ProcessControl processControl_;
    MessageBoxPresenter alerts_;
    ProcessEnding ending_;
};

} // namespace rumo::app
