/*
 * Converts the power sample to and from JSON.
 */
#include "RumoCore/Model/Power.h"

#include "RumoCore/Model/Coding.h"

using nlohmann::json;

void nlohmann::adl_serializer<rumo::PowerSample>::to_json(json& j, const rumo::PowerSample& power) {
    j = {{"systemWatts", power.systemWatts}, {"inputWatts", power.inputWatts}, {"gpuWatts", power.gpuWatts}};
}

rumo::PowerSample nlohmann::adl_serializer<rumo::PowerSample>::from_json(const json& j) {
    using namespace rumo::coding;
    // Values are in member order. An unavailable reading still has its key, holding the reason, so
    // a missing key throws.
    return {get<double>(j, "systemWatts"), get<rumo::Reading<double>>(j, "inputWatts"),
            get<rumo::Reading<double>>(j, "gpuWatts")};
}
