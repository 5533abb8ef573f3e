#pragma once
// The GPU frequency sampler behind the opaque handle: the performance-state table found at creation, the
// IOReport subscriptions to the GPU states and to the GPU's energy, and their last samples.

#include "CRumoSys/cpu/ChannelSubscription.h"
#include "CRumoSys/cpu/FrequencyTables.h"
#include "Platform/Registry/Registry.h"
#include "rumo_gpu.h"

#include <memory>
#include <optional>

namespace rumo::crumo {

inline constexpr int maxGpuStates = 128;

// The parent in the service plane of the first graphics driver (IOAccelerator) service.
std::optional<sys::Registry::Entry> gpu_driver_node(const sys::Registry& registry);

} // namespace rumo::crumo

struct rumo_gpu_sampler {
    // The context's registry and IOReport as they were at creation.
    std::shared_ptr<const rumo::sys::Registry> registry;
    std::shared_ptr<rumo::sys::IOReport> ioreport;

    rumo::crumo::ChannelSubscription states; // GPUPH among them
    rumo::crumo::ChannelSubscription energy;
    double mhz[rumo::crumo::maxFrequencies] = {};
    int32_t count = 0;
    int32_t listed = 0;
    int32_t declared = -1;
    char node[32] = {};
};
