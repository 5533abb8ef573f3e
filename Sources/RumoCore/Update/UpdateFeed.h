#pragma once
// Where releases come from and how the server's answer about the latest one becomes a release we may
// install. Fetching and installing belong to the updater; everything here is pure.

#include "RumoCore/Update/AppVersion.h"
#include "RumoCore/Update/ReleaseInfo.h"

#include <optional>
#include <string>
#include <string_view>

namespace rumo {

struct UpdateFeed {
    UpdateFeed() = delete;

    // The release server's resource for the latest release of our repository.
    static constexpr std::string_view latest = "https://api.github.com/repos/rumo-dev/rumo/releases/latest";
    // Every archive we install is downloaded from below this address.
    static constexpr std::string_view downloadPrefix = "https://github.com/rumo-dev/rumo/releases/download/";
    // The request for `latest`: this Accept header, this time-out, nothing cached.
    static constexpr std::string_view accept = "application/vnd.github+json";
    static constexpr double requestTimeoutSeconds = 20;

    // The code requirement an update must meet, in rumo-codesign's language: signed with the key of the
    // maker whose identity this is (ten characters, A-Z and 2-7: the start of the base32 SHA-256 of the
    // maker's public key). The build pins that key, so the identity is the build's, not a constant here.
    static constexpr std::string_view requirementHead = "identity \"";
    static std::string signer(std::string_view identity);

    // "Rumo-1.4.0-arm64.zip" for 1.4.
    static std::string archiveName(const AppVersion& version);

    // The release the answer announces, or nothing when it is a draft or pre-release, its tag is no
    // version, it has no archive for that version, the archive lies outside downloadPrefix, or its digest
    // is damaged. Never throws.
    static std::optional<ReleaseInfo> release(std::string_view answer);

    // True for an address that is downloadPrefix followed by a path of one or more segments: no query,
    // no fragment, no empty or dot segment, no percent-encoded dot, slash or backslash, no backslash.
    static bool isDownloadAddress(std::string_view address);
};

} // namespace rumo
