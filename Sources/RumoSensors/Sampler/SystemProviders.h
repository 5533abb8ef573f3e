#pragma once
// The machine's providers, one per module, made in the sampler's order. Going away closes the frequency
// samplers and stops the process helper.

#include "RumoSensors/Processes/ProcessProvider.h"
#include "RumoSensors/Providers/CPUProvider.h"
#include "RumoSensors/Providers/GPUProvider.h"
#include "RumoSensors/Providers/MemoryProvider.h"
#include "RumoSensors/Providers/NetworkProvider.h"
#include "RumoSensors/Providers/PowerProvider.h"
#include "RumoSensors/Sampler/SamplerProviders.h"

namespace rumo {

class SystemProviders final : public SamplerProviders {
public:
    // Rows kept per process list.
    static constexpr int processLimit = 96;

    // The helper found beside the app (or the privileged copy).
    SystemProviders();
    // A given helper, for a build tree whose test programs have none beside them.
    explicit SystemProviders(HelperLocation helper);

    // The process id of the running helper, or 0; call it on the sampler queue.
    int helperPID() const { return processes_.helperPID(); }

    std::optional<std::string> productName() override;
    Reading<CPUSample> cpu(bool detail) override;
    Reading<MemorySample> memory() override;
    Reading<NetworkSample> network(double now) override;
    Reading<ProcessList> processes(double now) override;
    Reading<GPUSample> gpu() override;
    Reading<double> gpuWatts(double now) override;
    Reading<PowerSample> power(const Reading<double>& gpuWatts) override;
    std::string describeCPU() override;
    std::string describeGPU() override;

private:
    CPUProvider cpu_;
    MemoryProvider memory_;
    NetworkProvider network_;
    ProcessProvider processes_;
    GPUProvider gpu_;
    PowerProvider power_;
};

} // namespace rumo
