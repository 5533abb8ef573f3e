#pragma once
// One hash-combining rule for every scene record, and a double hash that treats 0 and -0 alike.

#include <cstddef>
#include <functional>

namespace rumo::ui {

inline void hashMix(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// -0 == 0 compares equal, so it must hash equal too; adding 0.0 turns -0 into +0.
inline std::size_t hashDouble(double value) {
    return std::hash<double>{}(value + 0.0);
}

template <class T> void hashField(std::size_t& seed, const T& value) {
    hashMix(seed, std::hash<T>{}(value));
}
inline void hashField(std::size_t& seed, double value) {
    hashMix(seed, hashDouble(value));
}

} // namespace rumo::ui
