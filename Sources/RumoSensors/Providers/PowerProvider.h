#pragma once
// System, adapter and GPU watts. Keeps no state.

#include "RumoCore/Model/Power.h"
#include "RumoCore/Model/Reading.h"

namespace rumo {

struct PowerProvider {
    // `gpuWatts` is passed through unchanged.
    Reading<PowerSample> sample(Reading<double> gpuWatts) const;
};

} // namespace rumo
