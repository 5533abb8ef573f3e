/*
 * Holds a temperature with its source and sensor count, and declares its JSON form.
 */
#pragma once
// A temperature averaged over the answering sensors of one kind.

#include "RumoCore/Model/RawValue.h"

#include <nlohmann/json.hpp>

namespace rumo {

enum class TemperatureSource { cpuCluster, chipDie, gpu };

// Pairs each source with a text equal to its name. A source added to the enum needs its own pair
// here.
template <>
inline constexpr auto rawValues<TemperatureSource> =
    std::array{std::pair{TemperatureSource::cpuCluster, "cpuCluster"},
               std::pair{TemperatureSource::chipDie, "chipDie"}, std::pair{TemperatureSource::gpu, "gpu"}};

struct Temperature {
    double celsius = 0;
    TemperatureSource source = TemperatureSource::cpuCluster;
    int sensorCount = 0;

    bool operator==(const Temperature&) const = default;
};

void to_json(nlohmann::json& j, const Temperature& t);
void from_json(const nlohmann::json& j, Temperature& t);

} // namespace rumo
