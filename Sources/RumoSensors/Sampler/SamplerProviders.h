#pragma once
// What the sampler asks of its providers, one call per reading. SystemProviders answers from the machine;
// tests answer with doubles that record the calls. Called only on the sampler queue, after creation.

#include "RumoCore/Model/CPU.h"
#include "RumoCore/Model/GPU.h"
#include "RumoCore/Model/Memory.h"
#include "RumoCore/Model/Network.h"
#include "RumoCore/Model/Power.h"
#include "RumoCore/Model/Process.h"
#include "RumoCore/Model/Reading.h"

#include <optional>
#include <string>

namespace rumo {

class SamplerProviders {
public:
    virtual ~SamplerProviders() = default;

    // Read once, when the sampler is made.
    virtual std::optional<std::string> productName() = 0;

    // `now` is the system uptime in seconds, one value per tick.
    virtual Reading<CPUSample> cpu(bool detail) = 0;
    virtual Reading<MemorySample> memory() = 0;
    virtual Reading<NetworkSample> network(double now) = 0;
    virtual Reading<ProcessList> processes(double now) = 0;
    virtual Reading<GPUSample> gpu() = 0;
    virtual Reading<double> gpuWatts(double now) = 0;
    virtual Reading<PowerSample> power(const Reading<double>& gpuWatts) = 0;

    virtual std::string describeCPU() = 0;
    virtual std::string describeGPU() = 0;
};

} // namespace rumo
