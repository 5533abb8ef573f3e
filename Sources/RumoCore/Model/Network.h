#pragma once
// The network module's sample: rates summed over the physical interfaces.

#include <nlohmann/json.hpp>

namespace rumo {

struct NetworkSample {
    double downBytesPerSecond = 0;
    double upBytesPerSecond = 0;

    bool operator==(const NetworkSample&) const = default;
};

void to_json(nlohmann::json& j, const NetworkSample& network);
void from_json(const nlohmann::json& j, NetworkSample& network);

} // namespace rumo
