#pragma once
// The power module's sample.

#include "RumoCore/Model/Reading.h"

#include <nlohmann/json.hpp>

namespace rumo {

struct PowerSample {
    double systemWatts;         // the whole machine
    Reading<double> inputWatts; // the power adapter's input
    Reading<double> gpuWatts;   // from the GPU's energy counter

    bool operator==(const PowerSample&) const = default;
};

} // namespace rumo

template <> struct nlohmann::adl_serializer<rumo::PowerSample> {
    static void to_json(json& j, const rumo::PowerSample& power);
    static rumo::PowerSample from_json(const json& j);
};
