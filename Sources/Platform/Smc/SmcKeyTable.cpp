/*
 * Serves lookups from a map ordered by key code, plus a "#KEY" entry that is made up on the spot
 * and not stored. The count and the listing both allow for that extra entry. Float sources run
 * only inside read, so a listed key may still have no value.
 */
#include "Platform/Smc/SmcKeyTable.h"

#include "Platform/Smc/SmcKeyData.h"

#include <cstring>

namespace rumo::sys {

void SmcKeyTable::addFloat(std::uint32_t key, FloatSource source) {
    // A stored "#KEY" would be counted and listed twice, so it is dropped silently.
    if (key != smc::keyCountKey) {
        floats_[key] = std::move(source);
    }
}

std::uint32_t SmcKeyTable::count() const {
    return static_cast<std::uint32_t>(floats_.size() + 1);
}

std::optional<std::uint32_t> SmcKeyTable::keyAt(std::uint32_t index) const {
    // "#KEY" takes its place in code order among the others.
    std::uint32_t position = 0;
    bool countListed = false;
    for (const auto& [key, source] : floats_) {
        // With "PSTR" alone in the map, '#' sorts before 'P', so index 0 gives "#KEY", 1 gives
        // "PSTR" and 2 nothing.
        if (!countListed && smc::keyCountKey < key) {
            if (position++ == index) {
                return smc::keyCountKey;
            }
            countListed = true;
        }
        if (position++ == index) {
            return key;
        }
    }
    if (!countListed && position == index) {
        return smc::keyCountKey;
    }
    return std::nullopt;
}

std::optional<SmcKeyTable::Info> SmcKeyTable::info(std::uint32_t key) const {
    if (key == smc::keyCountKey) {
        return Info{4, smc::uint32Type};
    }
    if (floats_.contains(key)) {
        return Info{4, smc::floatType};
    }
    return std::nullopt;
}

std::optional<std::array<std::uint8_t, 32>> SmcKeyTable::read(std::uint32_t key) const {
    std::array<std::uint8_t, 32> data{};
    if (key == smc::keyCountKey) {
        std::uint32_t n = count();
        // Most significant byte first: 258 becomes 0, 1 after two zeros.
        data[0] = static_cast<std::uint8_t>(n >> 24);
        data[1] = static_cast<std::uint8_t>(n >> 16);
        data[2] = static_cast<std::uint8_t>(n >> 8);
        data[3] = static_cast<std::uint8_t>(n);
        return data;
    }
    auto it = floats_.find(key);
    if (it == floats_.end() || !it->second) {
        return std::nullopt;
    }
    auto value = it->second();
    if (!value) {
        return std::nullopt;
    }
    // Unlike the count, the float keeps the host's byte order.
    std::memcpy(data.data(), &*value, sizeof(float));
    return data;
}

} // namespace rumo::sys
