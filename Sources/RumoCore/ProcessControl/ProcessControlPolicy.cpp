/*
 * Checks a process in a fixed order, and the first check that fails names the refusal; only a
 * process that passes them all gives nothing.
 */
#include "RumoCore/ProcessControl/ProcessControlPolicy.h"

namespace rumo {

std::optional<ProcessRefusal> ProcessControlPolicy::refusal(const ProcessIdentity& identity,
                                                            const std::optional<ProcessFacts>& facts,
                                                            std::int32_t selfPID, std::uint32_t userID) {
    if (identity.pid < 2 || identity.pid == selfPID) {
        return ProcessRefusal::protectedProcess;
    }
    if (!facts || facts->pid != identity.pid) {
        return ProcessRefusal::gone;
    }
    // An unreadable start time is let through here, so that another user's process is still
    // reported as otherUser; the last check then refuses it.
    if (facts->startTime && *facts->startTime != identity.startTime) {
        return ProcessRefusal::replaced;
    }
    if (facts->userID != userID) {
        return ProcessRefusal::otherUser;
    }
    if (!facts->startTime) {
        return ProcessRefusal::gone;
    }
    return std::nullopt;
}

} // namespace rumo
