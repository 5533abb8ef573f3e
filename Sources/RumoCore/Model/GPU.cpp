/*
 * Reduces partial GPU readings to one usage between 0 and 1, tagged with its source, and converts
 * the GPU sample to and from JSON. A known busy fraction wins over the driver's figure, and is
 * weighted by the clock when the clock and its maximum allow it.
 */
#include "RumoCore/Model/GPU.h"

#include "RumoCore/Model/CPU.h"
#include "RumoCore/Model/Clamp.h"
#include "RumoCore/Model/Coding.h"

namespace rumo {

std::optional<double> GPUSample::frequencyFraction() const {
    return rumo::frequencyFraction(frequencyMHz, maxFrequencyMHz);
}

std::optional<GPUUsage> GPUSample::derivedUsage(std::optional<double> busy, std::optional<double> mhz,
                                                std::optional<double> maxMHz, std::optional<double> driver) {
    if (!busy) {
        if (!driver) {
            return std::nullopt;
        }
        return GPUUsage{clampedToUnit(*driver), GPUUsageSource::driver};
    }
    if (maxMHz && *maxMHz > 0) {
        // Idle is 0 at any clock, so a missing or zero frequency does not turn the source into
        // busyTime here.
        if (*busy == 0) {
            return GPUUsage{0, GPUUsageSource::clockWeighted};
        }
        if (mhz && *mhz > 0) {
            // Busy 0.8 at 600 of 1200 MHz gives 0.4: half the speed counts as half the work.
            return GPUUsage{clampedToUnit(*busy * *mhz / *maxMHz), GPUUsageSource::clockWeighted};
        }
    }
    return GPUUsage{clampedToUnit(*busy), GPUUsageSource::busyTime};
}

} // namespace rumo

using nlohmann::json;

void nlohmann::adl_serializer<rumo::GPUSample>::to_json(json& j, const rumo::GPUSample& gpu) {
    j = {{"usage", gpu.usage},
         {"busy", gpu.busy},
         {"usageSource", gpu.usageSource},
         {"frequencyMHz", gpu.frequencyMHz},
         {"memoryBytes", gpu.memoryBytes},
         {"temperature", gpu.temperature}};
    rumo::coding::putOptional(j, "maxFrequencyMHz", gpu.maxFrequencyMHz);
}

rumo::GPUSample nlohmann::adl_serializer<rumo::GPUSample>::from_json(const json& j) {
    using namespace rumo::coding;
    // The values follow the member order of GPUSample, so a reordered struct needs the same change
    // here.
    return {get<double>(j, "usage"),
            get<rumo::Reading<double>>(j, "busy"),
            get<rumo::GPUUsageSource>(j, "usageSource"),
            get<rumo::Reading<double>>(j, "frequencyMHz"),
            getOptional<double>(j, "maxFrequencyMHz"),
            get<rumo::Reading<std::uint64_t>>(j, "memoryBytes"),
            get<rumo::Reading<rumo::Temperature>>(j, "temperature")};
}
