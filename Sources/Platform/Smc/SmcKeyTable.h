#pragma once
// The controller's keys as a table: each key has a type, a size and a source that answers its value now.
// "#KEY" (the key count) is always there; every other key is a 4-byte float whose source may have no
// value at a given moment. A key that was never added does not exist.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace rumo::sys {

class SmcKeyTable {
public:
    using FloatSource = std::function<std::optional<float>()>;

    struct Info {
        std::uint32_t size = 0;
        std::uint32_t type = 0;
    };

    // Adds or replaces a float key.
    void addFloat(std::uint32_t key, FloatSource source);

    // Keys including "#KEY".
    std::uint32_t count() const;
    // Keys are indexed in ascending code order, as the controller lists them.
    std::optional<std::uint32_t> keyAt(std::uint32_t index) const;
    std::optional<Info> info(std::uint32_t key) const;
    // The key's data bytes (its size of them, the rest zero); nothing when the key does not exist or its
    // source has no value now.
    std::optional<std::array<std::uint8_t, 32>> read(std::uint32_t key) const;

private:
    std::map<std::uint32_t, FloatSource> floats_;
};

} // namespace rumo::sys
