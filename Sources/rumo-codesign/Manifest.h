#pragma once
// Contents/_CodeSignature/CodeResources: every entry of a signed bundle with the bundle's identifier, its
// version and the signer's public key, as JSON. The signature covers these exact bytes, so the text is
// made once by the signer and only ever parsed afterwards.

#include "rumo-codesign/BundleTree.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo::codesign {

constexpr std::string_view signatureFolder = "Contents/_CodeSignature";
constexpr std::string_view manifestPath = "Contents/_CodeSignature/CodeResources";
constexpr std::string_view signaturePath = "Contents/_CodeSignature/signature";
constexpr std::size_t manifestLimit = 64 << 20;

struct Manifest {
    std::string identifier;
    std::string version;
    std::string publicKey;      // 32 raw bytes
    std::vector<Entry> entries; // sorted by path, no path twice

    // None when a path or link target is not UTF-8 (JSON cannot carry it).
    std::optional<std::string> encode() const;
    // None for any text encode could not have made: a missing or unknown key, a wrong type, an unsorted
    // or repeated path.
    static std::optional<Manifest> decode(std::string_view text);

    bool operator==(const Manifest&) const = default;
};

} // namespace rumo::codesign
