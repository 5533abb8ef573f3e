#pragma once
// What the system reports about a pid at this moment.

#include <cstdint>
#include <optional>

namespace rumo {

struct ProcessFacts {
    std::int32_t pid = 0;
    std::optional<std::uint64_t> startTime = std::nullopt; // when it could be read
    std::uint32_t userID = 0;                              // the owner, as process control decides it

    bool operator==(const ProcessFacts&) const = default;
};

} // namespace rumo
