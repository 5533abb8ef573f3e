/*
 * Forwards each request of the sampler to the provider that answers it, adding no logic of its
 * own. The providers are members, so what they remember between calls, such as earlier ticks or
 * totals, lasts as long as this object.
 */
#include "RumoSensors/Sampler/SystemProviders.h"

#include "RumoSensors/Providers/ProductName.h"

#include <utility>

namespace rumo {

SystemProviders::SystemProviders()
    : processes_(processLimit) {}

// Fixes the helper to start, while app lookups still use the system root.
SystemProviders::SystemProviders(HelperLocation helper)
    : processes_(processLimit, std::move(helper), sys::Root::system()) {}

std::optional<std::string> SystemProviders::productName() {
    return ProductName::read();
}

Reading<CPUSample> SystemProviders::cpu(bool detail) {
    return cpu_.sample(detail);
}

Reading<MemorySample> SystemProviders::memory() {
    return memory_.sample();
}

Reading<NetworkSample> SystemProviders::network(double now) {
    return network_.sample(now);
}

Reading<ProcessList> SystemProviders::processes(double now) {
    return processes_.sample(now);
}

Reading<GPUSample> SystemProviders::gpu() {
    return gpu_.sample();
}

// Uses the same provider as gpu(), so both work on one GPU sampler.
Reading<double> SystemProviders::gpuWatts(double now) {
    return gpu_.watts(now);
}

Reading<PowerSample> SystemProviders::power(const Reading<double>& gpuWatts) {
    return power_.sample(gpuWatts);
}

std::string SystemProviders::describeCPU() {
    return cpu_.describeStates();
}

std::string SystemProviders::describeGPU() {
    return gpu_.describeStates();
}

} // namespace rumo
