#pragma once
// The layout tiers, from largest to smallest, and the three forms of the strip tier. Both are stored as
// integers; an out-of-range integer gives nothing.

#include <array>
#include <concepts>
#include <optional>

namespace rumo {

enum class Tier { detailed = 0, full = 1, compact = 2, corner = 3, strip = 4, micro = 5 };

enum class StripStyle { rich = 0, plain = 1, vertical = 2 };

constexpr int rawValue(Tier tier) {
    return static_cast<int>(tier);
}

constexpr int rawValue(StripStyle style) {
    return static_cast<int>(style);
}

// Called as fromRawValue<Tier>(n) and fromRawValue<StripStyle>(n).
template <std::same_as<Tier> E> constexpr std::optional<E> fromRawValue(int raw) {
    return raw >= 0 && raw <= 5 ? std::optional(static_cast<Tier>(raw)) : std::nullopt;
}

template <std::same_as<StripStyle> E> constexpr std::optional<E> fromRawValue(int raw) {
    return raw >= 0 && raw <= 2 ? std::optional(static_cast<StripStyle>(raw)) : std::nullopt;
}

// Largest first: allCases<Tier>().
template <std::same_as<Tier> E> constexpr std::array<Tier, 6> allCases() {
    return {Tier::detailed, Tier::full, Tier::compact, Tier::corner, Tier::strip, Tier::micro};
}

} // namespace rumo
