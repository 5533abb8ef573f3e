#include "RumoCore/Update/UpdateFeed.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace rumo {

namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// The characters a URL may hold as they stand (RFC 3986), '%' aside.
bool isUrlCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

// A key that must be there with a value of its type; null counts as missing.
template <class Test>
const nlohmann::json* required(const nlohmann::json& object, const char* key, Test test) {
    auto it = object.find(key);
    return it != object.end() && ((*it).*test)() ? &*it : nullptr;
}

// A key that may be absent (or null); present with another type spoils the answer.
enum class Optional { absent, present, wrongType };
template <class Test> Optional optional(const nlohmann::json& object, const char* key, Test test) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return Optional::absent;
    }
    return ((*it).*test)() ? Optional::present : Optional::wrongType;
}

struct Asset {
    std::string name;
    std::string url;
    std::optional<std::string> digest;
};

} // namespace

std::string UpdateFeed::signer(std::string_view identity) {
    return std::string(requirementHead) + std::string(identity) + "\"";
}

std::string UpdateFeed::archiveName(const AppVersion& version) {
    return "Rumo-" + version.description() + "-arm64.zip";
}

bool UpdateFeed::isDownloadAddress(std::string_view address) {
    if (!address.starts_with(downloadPrefix)) {
        return false;
    }
    // Only a path: a query or fragment would make the prefix itself, or any page below it, pass as an
    // archive.
    std::string_view path = address.substr(downloadPrefix.size());
    if (path.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%') {
            if (i + 2 >= path.size() || !isHex(path[i + 1]) || !isHex(path[i + 2])) {
                return false;
            }
        } else if (!isUrlCharacter(path[i]) || path[i] == '?' || path[i] == '#') {
            return false; // a blank, a backslash, a control or non-ASCII byte, a query or a fragment
        }
    }
    std::string lowerPath = lowered(path);
    for (std::string_view encoded : {"%2e", "%2f", "%5c"}) {
        if (lowerPath.find(encoded) != std::string::npos) {
            return false;
        }
    }
    // Every segment names something: no empty one (a trailing or doubled slash) and no dot segment.
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = std::min(path.find('/', start), path.size());
        std::string_view segment = path.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

std::optional<ReleaseInfo> UpdateFeed::release(std::string_view answer) {
    // The JSON reader stops at a NUL byte as if the text ended there; no JSON text holds one.
    if (answer.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    nlohmann::json root = nlohmann::json::parse(answer, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) {
        return std::nullopt;
    }
    using J = nlohmann::json;
    const J* tag = required(root, "tag_name", &J::is_string);
    const J* assetList = required(root, "assets", &J::is_array);
    if (!tag || !assetList) {
        return std::nullopt;
    }
    for (const char* flag : {"draft", "prerelease"}) {
        switch (optional(root, flag, &J::is_boolean)) {
        case Optional::wrongType:
            return std::nullopt;
        case Optional::present:
            if (root.at(flag).get<bool>()) {
                return std::nullopt;
            }
            break;
        case Optional::absent:
            break;
        }
    }
    // Every asset must have its shape, even the ones we do not install.
    std::vector<Asset> assets;
    for (const J& item : *assetList) {
        if (!item.is_object()) {
            return std::nullopt;
        }
        const J* name = required(item, "name", &J::is_string);
        const J* url = required(item, "browser_download_url", &J::is_string);
        Optional digest = optional(item, "digest", &J::is_string);
        if (!name || !url || digest == Optional::wrongType) {
            return std::nullopt;
        }
        assets.push_back({name->get<std::string>(), url->get<std::string>(),
                          digest == Optional::present ? std::optional(item.at("digest").get<std::string>())
                                                      : std::nullopt});
    }

    auto version = AppVersion::parse(tag->get<std::string>());
    if (!version) {
        return std::nullopt;
    }
    std::string wanted = archiveName(*version);
    auto asset = std::find_if(assets.begin(), assets.end(), [&](const Asset& a) { return a.name == wanted; });
    if (asset == assets.end() || !isDownloadAddress(asset->url)) {
        return std::nullopt;
    }

    ReleaseInfo release{*version, asset->url};
    if (asset->digest && lowered(asset->digest->substr(0, 7)) == "sha256:") {
        std::string_view hex = std::string_view(*asset->digest).substr(7);
        if (hex.size() != 64 || !std::all_of(hex.begin(), hex.end(), isHex)) {
            return std::nullopt;
        }
        release.sha256 = lowered(hex);
    }
    return release;
}

void to_json(nlohmann::json& j, const ReleaseInfo& release) {
    j = nlohmann::json{{"version", release.version}, {"archive", release.archive}};
    if (release.sha256) {
        j["sha256"] = *release.sha256;
    }
}

} // namespace rumo
