#pragma once
// Turns a process row into a target that can be ended safely, and ends it. Every request reads the
// process's facts again and applies the policy, and the signal itself is pinned to the checked instance,
// so nothing reaches a process that took over the pid.

#include "Platform/Proc/ProcFacts.h"
#include "RumoCore/Model/Process.h"
#include "RumoCore/ProcessControl/ProcessFacts.h"
#include "RumoCore/ProcessControl/ProcessRefusal.h"
#include "RumoCore/ProcessControl/ProcessTarget.h"
#include "RumoSensors/Control/RunningApplications.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace rumo {

class ProcessControl {
public:
    // This app's view of the machine: /proc, its own pid and its real user.
    static ProcessControl system();

    // `apps` must outlive the control.
    ProcessControl(sys::ProcFacts proc, std::int32_t selfPID, std::uint32_t userID,
                   const RunningApplications& apps = RunningApplications::none());

    // The owner is the effective user, except that a process whose effective user is the caller counts
    // as the caller's only when its real user is too.
    std::optional<ProcessFacts> facts(std::int32_t pid) const;
    // The outermost application bundle of the process's executable.
    std::optional<std::string> appPath(std::int32_t pid) const;

    std::variant<ProcessTarget, ProcessRefusal> target(const ProcessSample& sample) const;
    // Nothing when the request was taken. force: SIGKILL (or an immediate quit), else SIGTERM.
    std::optional<ProcessRefusal> end(const ProcessTarget& target, bool force) const;

private:
    std::optional<ProcessRefusal> refusal(const ProcessIdentity& identity) const;
    std::optional<RunningApplication> runningApp(const std::string& bundlePath) const;

    sys::ProcFacts proc_;
    std::int32_t selfPID_;
    std::uint32_t userID_;
    const RunningApplications* apps_;
};

} // namespace rumo
