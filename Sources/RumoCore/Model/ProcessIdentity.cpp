/*
 * Converts a process identity to and from JSON; both keys are required, because neither number
 * identifies a process instance alone.
 */
#include "RumoCore/Model/ProcessIdentity.h"

#include "RumoCore/Model/Coding.h"

namespace rumo {

void to_json(nlohmann::json& j, const ProcessIdentity& identity) {
    j = {{"pid", identity.pid}, {"startTime", identity.startTime}};
}

void from_json(const nlohmann::json& j, ProcessIdentity& identity) {
    identity =
        ProcessIdentity{coding::get<std::int32_t>(j, "pid"), coding::get<std::uint64_t>(j, "startTime")};
}

} // namespace rumo
