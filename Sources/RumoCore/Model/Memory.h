#pragma once
// The memory module's sample and the kernel's pressure level.

#include "RumoCore/Model/Reading.h"

#include <concepts>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace rumo {

// The kernel's memory-pressure level; its raw value is the kernel's number.
enum class PressureLevel { normal = 1, warning = 2, critical = 4 };

constexpr int rawValue(PressureLevel level) {
    return static_cast<int>(level);
}

// 1, 2 and 4; any other number gives nothing. Called as fromRawValue<PressureLevel>(n).
template <std::same_as<PressureLevel> E> constexpr std::optional<E> fromRawValue(int raw) {
    switch (raw) {
    case 1:
        return PressureLevel::normal;
    case 2:
        return PressureLevel::warning;
    case 4:
        return PressureLevel::critical;
    default:
        return std::nullopt;
    }
}

void to_json(nlohmann::json& j, const PressureLevel& level);
void from_json(const nlohmann::json& j, PressureLevel& level);

struct MemorySample {
    std::uint64_t total;
    std::uint64_t used;
    std::uint64_t compressed;
    std::uint64_t swapUsed;
    std::uint64_t swapTotal;
    Reading<PressureLevel> pressure;

    // Shares of total; 0 when total is 0.
    double usedFraction() const;
    double compressedFraction() const;
    double appFraction() const; // used minus compressed share, at least 0
    // Swap in use against at least 4 GiB, at most 1.
    double swapFraction() const;

    bool operator==(const MemorySample&) const = default;
};

} // namespace rumo

template <> struct nlohmann::adl_serializer<rumo::MemorySample> {
    static void to_json(json& j, const rumo::MemorySample& memory);
    static rumo::MemorySample from_json(const json& j);
};
