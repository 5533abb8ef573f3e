#pragma once
// The one rule that decides whether a process may be ended. Pure: it reads only its arguments.

#include "RumoCore/Model/ProcessIdentity.h"
#include "RumoCore/ProcessControl/ProcessFacts.h"
#include "RumoCore/ProcessControl/ProcessRefusal.h"

#include <cstdint>
#include <optional>

namespace rumo {

struct ProcessControlPolicy {
    // Nothing when ending is allowed. A reused pid reads as replaced before any user check.
    static std::optional<ProcessRefusal> refusal(const ProcessIdentity& identity,
                                                 const std::optional<ProcessFacts>& facts,
                                                 std::int32_t selfPID, std::uint32_t userID);
};

} // namespace rumo
