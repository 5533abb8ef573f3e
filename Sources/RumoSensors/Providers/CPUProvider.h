#pragma once
// Per-core usage, frequencies and the CPU temperature of each snapshot. Made on the main thread, then used
// only on the sampler queue.

#include "RumoCore/Model/CPU.h"
#include "RumoCore/Model/Reading.h"

#include <string>

namespace rumo {

class CPUProvider final {
public:
    // Opens the frequency sampler and reads the cores' cluster types and performance levels.
    CPUProvider();
    // Closes the frequency sampler.
    ~CPUProvider();
    CPUProvider(const CPUProvider&) = delete;
    CPUProvider& operator=(const CPUProvider&) = delete;

    // `detail` false skips frequencies and temperature (menu-bar-only sampling).
    Reading<CPUSample> sample(bool detail);
    // The frequency sampler's report of its tables and channels; empty without a sampler.
    std::string describeStates();
};

} // namespace rumo
