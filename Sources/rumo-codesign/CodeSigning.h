#pragma once
// Signing a bundle folder and verifying one: the manifest of every entry, signed with Ed25519, must match
// the folder exactly, and a requirement may name the maker whose key must have signed it.

#include "rumo-codesign/Ed25519.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rumo::codesign {

// Exit statuses of the tool.
enum Status : int {
    valid = 0,
    invalid = 1,          // not signed, damaged, or not what was signed
    usage = 2,            // the command line or the requirement text cannot be read
    requirementUnmet = 3, // validly signed, but not by the maker the requirement names
};

struct Verdict {
    int status = invalid;
    std::string message; // what was found, for the tool's output
};

// Writes Contents/_CodeSignature/{CodeResources,signature}. Empty on success, else why not: no readable
// Info.plist with an identifier and a version, an entry that is no folder, file or link, a set-user-ID or
// world-writable entry, a name that is not UTF-8.
std::string sign(const std::filesystem::path& bundle, const PrivateKey& key);

// `makerKey` is the 32 raw bytes of the maker's public key this build pins, or empty when it pins none. A
// requirement is met only by a bundle signed with exactly that key, when the requirement names its
// identity: ten characters alone are too few to trust.
Verdict verify(const std::filesystem::path& bundle, const std::optional<std::string>& requirement,
               std::string_view makerKey);

} // namespace rumo::codesign
