#pragma once
// Ending a process from its row: when the control panel opens over the row, the target that process
// control made (or a short refusal to show instead); when End or Force End is chosen, a confirmation, the
// request through process control, which checks the process's identity once more, and an alert saying why
// when it was not ended. One request per opening. Main thread only.

#include "RumoApp/ProcessEnding/EndingAlerts.h"
#include "RumoCore/Model/Process.h"
#include "RumoCore/ProcessControl/ProcessTarget.h"
#include "RumoSensors/Control/ProcessControl.h"
#include "RumoUI/Control/ControlState.h"

#include <cstdint>
#include <optional>

namespace rumo::app {

// The control pop-up's own record of the process it acts on, so the context goes to it as it is.
using ProcessContext = ui::ControlProcessContext;

class ProcessEnding {
public:
    // Both must outlive it. `selfPID` is this app's pid, for the "rumo itself" refusal.
    ProcessEnding(const ProcessControl& control, AlertPresenter& alerts, std::int32_t selfPID);

    // Keeps the target of the sample, or clears it and gives the reason it may not be ended.
    ProcessContext context(const ProcessSample& sample);
    // The control panel opened without a matching row.
    void clearTarget() { target_.reset(); }
    const std::optional<ProcessTarget>& target() const { return target_; }

    // Confirms, then ends the target; nothing without one.
    void end(bool force);

private:
    const ProcessControl& control_;
    AlertPresenter& alerts_;
    std::int32_t selfPID_;
    std::optional<ProcessTarget> target_;
};

} // namespace rumo::app
