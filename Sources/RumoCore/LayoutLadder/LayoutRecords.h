#pragma once
// One layout of the ladder, a measured size, and a layout fitted to a size (the record the app remembers
// between launches, as JSON).

#include "RumoCore/LayoutLadder/LayoutTier.h"

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace rumo {

struct LayoutCandidate {
    Tier tier = Tier::detailed;
    int columns = 1;      // module columns, 1 to 3
    int processCount = 0; // process rows; 0 when the process module is not part of the layout
    std::optional<StripStyle> strip = std::nullopt; // only for the strip tier
    bool memoryList = false; // the process list gets a wide column of its own, with the sort toggles

    bool operator==(const LayoutCandidate&) const = default;
};

// Points.
struct Extent {
    double width = 0;
    double height = 0;

    bool operator==(const Extent&) const = default;
};

struct LayoutChoice {
    LayoutCandidate candidate;
    double scale = 1;       // every length of the layout is multiplied by it
    double extraWidth = 0;  // unscaled points added to the natural width
    double extraHeight = 0; // and height

    bool operator==(const LayoutChoice&) const = default;
};

// "strip" is left out when absent. Decoding is strict: every other key is required, numbers must be
// numbers (whole ones for the integers) and the tier and strip style in range; anything else throws.
void to_json(nlohmann::json& j, const LayoutCandidate& candidate);
void from_json(const nlohmann::json& j, LayoutCandidate& candidate);
void to_json(nlohmann::json& j, const LayoutChoice& choice);
void from_json(const nlohmann::json& j, LayoutChoice& choice);

} // namespace rumo

template <> struct std::hash<rumo::LayoutCandidate> {
    std::size_t operator()(const rumo::LayoutCandidate& c) const noexcept {
        std::size_t h = static_cast<std::size_t>(rumo::rawValue(c.tier));
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<int>{}(c.columns));
        mix(std::hash<int>{}(c.processCount));
        mix(c.strip ? static_cast<std::size_t>(rumo::rawValue(*c.strip)) + 1 : 0);
        mix(c.memoryList ? 1 : 0);
        return h;
    }
};
