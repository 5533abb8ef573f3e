/*
 * Converts the network sample to and from JSON.
 */
#include "RumoCore/Model/Network.h"

#include "RumoCore/Model/Coding.h"

namespace rumo {

void to_json(nlohmann::json& j, const NetworkSample& network) {
    j = {{"downBytesPerSecond", network.downBytesPerSecond}, {"upBytesPerSecond", network.upBytesPerSecond}};
}

void from_json(const nlohmann::json& j, NetworkSample& network) {
    // Both keys are required; a missing one throws before the assignment, so network keeps its old
    // value.
    network = NetworkSample{coding::get<double>(j, "downBytesPerSecond"),
                            coding::get<double>(j, "upBytesPerSecond")};
}

} // namespace rumo
