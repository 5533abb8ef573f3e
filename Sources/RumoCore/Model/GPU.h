#pragma once
// The GPU module's sample and the rule that turns its partial readings into one usage figure.

#include "RumoCore/Model/RawValue.h"
#include "RumoCore/Model/Reading.h"
#include "RumoCore/Model/Temperature.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace rumo {

// How the GPU usage was derived.
enum class GPUUsageSource { clockWeighted, busyTime, driver };

template <>
inline constexpr auto rawValues<GPUUsageSource> =
    std::array{std::pair{GPUUsageSource::clockWeighted, "clockWeighted"},
               std::pair{GPUUsageSource::busyTime, "busyTime"}, std::pair{GPUUsageSource::driver, "driver"}};

struct GPUUsage {
    double usage; // 0...1
    GPUUsageSource source;

    bool operator==(const GPUUsage&) const = default;
};

struct GPUSample {
    double usage; // 0...1, what the panel and the menu bar show
    Reading<double> busy;
    GPUUsageSource usageSource;
    Reading<double> frequencyMHz;
    std::optional<double> maxFrequencyMHz = std::nullopt;
    Reading<std::uint64_t> memoryBytes;
    Reading<Temperature> temperature;

    // frequency / maximum clamped to 0...1; nothing without a frequency or a positive maximum.
    std::optional<double> frequencyFraction() const;

    // Combines the residency busy fraction, the clock-weighted and top MHz and the driver's utilisation;
    // nothing when neither a busy fraction nor a driver figure is known.
    static std::optional<GPUUsage> derivedUsage(std::optional<double> busy, std::optional<double> mhz,
                                                std::optional<double> maxMHz, std::optional<double> driver);

    bool operator==(const GPUSample&) const = default;
};

} // namespace rumo

template <> struct nlohmann::adl_serializer<rumo::GPUSample> {
    static void to_json(json& j, const rumo::GPUSample& gpu);
    static rumo::GPUSample from_json(const json& j);
};
