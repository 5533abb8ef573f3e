#pragma once
// Frequency-property bytes as the registry holds them: one 8-byte entry per value (u32 little-endian, then
// 4 unused bytes), and `tail` after them.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace rumo::testing {

inline std::string frequencyEntries(std::initializer_list<std::uint32_t> values, std::string tail = {}) {
    std::string bytes;
    for (auto v : values) {
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>((v >> (8 * i)) & 0xff);
        }
        bytes += std::string(4, '\0');
    }
    return bytes + tail;
}

} // namespace rumo::testing
