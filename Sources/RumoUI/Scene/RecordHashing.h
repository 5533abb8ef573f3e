#pragma once
// Hashing the lists and optional fields of scene records, on top of Geometry's mixing rule.

#include "RumoUI/Geometry/HashMix.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace rumo::ui {

// Absent and present hash apart, so an item that gains an optional field changes its hash.
template <class T> void hashField(std::size_t& seed, const std::optional<T>& value) {
    hashMix(seed, value.has_value());
    if (value) {
        hashField(seed, *value);
    }
}

template <class T> void hashField(std::size_t& seed, const std::vector<T>& values) {
    hashMix(seed, values.size());
    for (const T& value : values) {
        hashField(seed, value);
    }
}

// Every field in declaration order.
template <class... Fields> std::size_t hashOf(const Fields&... fields) {
    std::size_t seed = 0;
    (hashField(seed, fields), ...);
    return seed;
}

} // namespace rumo::ui
