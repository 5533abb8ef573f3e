#pragma once
// The CPU module's sample: one entry per logical processor and the CPU temperature.

#include "RumoCore/Model/RawValue.h"
#include "RumoCore/Model/Reading.h"
#include "RumoCore/Model/Temperature.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace rumo {

enum class CoreTier { superCore, performance, efficiency, unknown };

template <>
inline constexpr auto rawValues<CoreTier> =
    std::array{std::pair{CoreTier::superCore, "super"}, std::pair{CoreTier::performance, "performance"},
               std::pair{CoreTier::efficiency, "efficiency"}, std::pair{CoreTier::unknown, "unknown"}};

// The one-letter label: "S", "P", "E", or "C" for an unknown tier.
std::string_view letter(CoreTier tier);

struct CoreSample {
    int id;    // index in the machine's processor list
    int group; // core-cluster group, 0-based
    CoreTier tier;
    int number;   // 1-based position within the group
    double usage; // busy fraction 0...1
    Reading<double> frequencyMHz;
    std::optional<double> maxFrequencyMHz = std::nullopt;

    // frequency / maximum clamped to 0...1; nothing without a frequency or a positive maximum.
    std::optional<double> frequencyFraction() const;

    bool operator==(const CoreSample&) const = default;
};

struct CPUSample {
    std::vector<CoreSample> cores; // in processor order
    Reading<Temperature> temperature;

    // Mean of the cores' usage; 0 without cores.
    double usage() const;
    // Cores per group index, ascending, each in core order; empty groups left out.
    std::vector<std::vector<CoreSample>> groups() const;

    bool operator==(const CPUSample&) const = default;
};

// frequency / maximum clamped to 0...1 (not a number counts as 0); nothing unless both are usable.
std::optional<double> frequencyFraction(const Reading<double>& frequencyMHz,
                                        std::optional<double> maxFrequencyMHz);

} // namespace rumo

template <> struct nlohmann::adl_serializer<rumo::CoreSample> {
    static void to_json(json& j, const rumo::CoreSample& core);
    static rumo::CoreSample from_json(const json& j);
};

template <> struct nlohmann::adl_serializer<rumo::CPUSample> {
    static void to_json(json& j, const rumo::CPUSample& cpu);
    static rumo::CPUSample from_json(const json& j);
};
