#pragma once
// One process instance: a pid is reused, a pid with its start time is not.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>

namespace rumo {

struct ProcessIdentity {
    std::int32_t pid = 0;
    std::uint64_t startTime = 0; // as the kernel's resource-usage record gives it

    bool operator==(const ProcessIdentity&) const = default;
};

void to_json(nlohmann::json& j, const ProcessIdentity& identity);
void from_json(const nlohmann::json& j, ProcessIdentity& identity);

} // namespace rumo

template <> struct std::hash<rumo::ProcessIdentity> {
    std::size_t operator()(const rumo::ProcessIdentity& identity) const noexcept {
        std::size_t h = std::hash<std::int32_t>{}(identity.pid);
        return h ^
               (std::hash<std::uint64_t>{}(identity.startTime) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};
