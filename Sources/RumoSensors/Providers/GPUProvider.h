#pragma once
// GPU usage, frequency, memory in use and temperature, and the GPU's energy for the power reading. Made on
// the main thread, then used only on the sampler queue.

#include "RumoCore/Model/GPU.h"
#include "RumoCore/Model/Reading.h"
#include "RumoCore/Model/Temperature.h"

#include <optional>
#include <string>

struct rumo_gpu_sampler;

namespace rumo {

class GPUProvider final {
public:
    // Opens the GPU sampler.
    GPUProvider();
    // Closes the GPU sampler.
    ~GPUProvider();
    GPUProvider(const GPUProvider&) = delete;
    GPUProvider& operator=(const GPUProvider&) = delete;

    Reading<GPUSample> sample();
    // Watts averaged since the previous call; `now` is the system uptime in seconds.
    Reading<double> watts(double now);
    // The GPU sampler's report of its tables and channels; empty without a sampler.
    std::string describeStates();

private:
    rumo_gpu_sampler* sampler_ = nullptr;
    Reading<Temperature> temperature_ = Reading<Temperature>::unavailable("not read yet");
    // Counts samples that gave a usage; the temperature is read on every fifth.
    int temperatureAge_ = 0;
    std::optional<double> energyTime_; // uptime of the last energy reading
};

} // namespace rumo
