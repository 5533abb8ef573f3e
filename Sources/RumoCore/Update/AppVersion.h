#pragma once
// A release's version number: 1 to 4 decimal parts, trailing zero parts dropped, so 1.2 and 1.2.0 are one
// version.

#include <compare>
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo {

class AppVersion {
public:
    // "1.2", "v1.2.3.4"; one leading lower-case "v" is allowed. Each part has 1 to 6 ASCII digits.
    static std::optional<AppVersion> parse(std::string_view text);

    const std::vector<int>& parts() const { return parts_; }
    // At least three parts: [1, 2] is "1.2.0".
    std::string description() const;

    bool operator==(const AppVersion&) const = default;
    // Part by part, a missing part counting as 0.
    std::strong_ordering operator<=>(const AppVersion& other) const;

private:
    explicit AppVersion(std::vector<int> parts)
        : parts_(std::move(parts)) {}
    std::vector<int> parts_;
};

// Encoded as its description.
void to_json(nlohmann::json& j, const AppVersion& version);

} // namespace rumo

template <> struct std::hash<rumo::AppVersion> {
    std::size_t operator()(const rumo::AppVersion& version) const noexcept;
};
