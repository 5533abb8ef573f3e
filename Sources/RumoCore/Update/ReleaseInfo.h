#pragma once
// One release that can be installed: its version, where its archive lies and the digest to check it by.

#include "RumoCore/Update/AppVersion.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace rumo {

struct ReleaseInfo {
    AppVersion version;
    std::string archive;                              // download address, under the release prefix
    std::optional<std::string> sha256 = std::nullopt; // 64 lower-case hex digits, when announced

    bool operator==(const ReleaseInfo&) const = default;
};

void to_json(nlohmann::json& j, const ReleaseInfo& release);

} // namespace rumo
