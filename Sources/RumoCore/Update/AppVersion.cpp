/*
 * Parses, prints, compares and hashes version numbers. parse is the way in from text and brings
 * the parts to one form, on which equality and the hash rely.
 */
#include "RumoCore/Update/AppVersion.h"

namespace rumo {

std::optional<AppVersion> AppVersion::parse(std::string_view text) {
    if (text.starts_with('v')) {
        text.remove_prefix(1);
    }
    std::vector<int> parts;
    while (true) {
        std::size_t dot = text.find('.');
        std::string_view piece = text.substr(0, dot);
        // An empty piece covers "", "v", "1." and "1..2". Six digits keep the value within an int,
        // and four parts already held means this would be a fifth.
        if (piece.empty() || piece.size() > 6 || parts.size() == 4) {
            return std::nullopt;
        }
        int value = 0;
        for (char c : piece) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        parts.push_back(value);
        if (dot == std::string_view::npos) {
            break;
        }
        text.remove_prefix(dot + 1);
    }
    // "1.2.0" becomes [1, 2], while "0.0" keeps one 0. Equality compares the vectors as they are,
    // so without this it would disagree with the ordering.
    while (parts.size() > 1 && parts.back() == 0) {
        parts.pop_back();
    }
    return AppVersion(std::move(parts));
}

std::string AppVersion::description() const {
    std::string text;
    // Pads with zeros up to three parts; a fourth is printed only when held.
    for (std::size_t i = 0; i < std::max<std::size_t>(parts_.size(), 3); ++i) {
        if (i > 0) {
            text += '.';
        }
        text += std::to_string(i < parts_.size() ? parts_[i] : 0);
    }
    return text;
}

std::strong_ordering AppVersion::operator<=>(const AppVersion& other) const {
    for (std::size_t i = 0; i < std::max(parts_.size(), other.parts_.size()); ++i) {
        int a = i < parts_.size() ? parts_[i] : 0;
        int b = i < other.parts_.size() ? other.parts_[i] : 0;
        if (a != b) {
            return a <=> b;
        }
    }
    return std::strong_ordering::equal;
}

void to_json(nlohmann::json& j, const AppVersion& version) {
    j = version.description();
}

} // namespace rumo

std::size_t std::hash<rumo::AppVersion>::operator()(const rumo::AppVersion& version) const noexcept {
    std::size_t seed = 0;
    for (int part : version.parts()) {
        // Multiplying before adding makes the order count: 1.2 gives 1000005 and 2.1 gives
        // 2000007. Overflow just wraps, as the type is unsigned.
        seed = seed * 1'000'003u + static_cast<std::size_t>(part);
    }
    return seed;
}
