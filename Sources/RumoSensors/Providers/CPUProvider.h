#pragma once
// Per-core usage, frequencies and the CPU temperature of each snapshot. Made on the main thread, then used
// only on the sampler queue.

#include "RumoCore/CoreTopology/CoreTopology.h"
#include "RumoCore/Model/CPU.h"
#include "RumoCore/Model/Reading.h"
#include "RumoCore/Model/Temperature.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct rumo_cpu_sampler;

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

private:
    using Ticks = std::array<std::uint32_t, 4>; // user, system, idle, nice

    static Reading<Temperature> readTemperature();

    std::vector<Ticks> previousTicks_;
    Reading<Temperature> temperature_ = Reading<Temperature>::unavailable("not read yet");
    // Counts detailed samples; the temperature is read on every fifth.
    int temperatureAge_ = 0;
    rumo_cpu_sampler* sampler_ = nullptr;
    std::vector<std::uint8_t> types_; // cluster letter per logical CPU, as the device tree gives it
    std::vector<CoreTopology::Level> levels_;
    std::vector<CoreIdentity> identities_;
};

} // namespace rumo
