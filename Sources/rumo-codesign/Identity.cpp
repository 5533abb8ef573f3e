/*
 * Turns a raw public key into a short identity by hashing it and keeping the first base32
 * characters, and takes such an identity back out of a requirement text.
 */
#include "rumo-codesign/Identity.h"

#include "RumoCore/Update/UpdateFeed.h"
#include "rumo-codesign/Digest.h"

#include <algorithm>

namespace rumo::codesign {

std::string base32(std::string_view bytes) {
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : bytes) {
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 5) {
            out += alphabet[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
        // Keeps only the bits not yet written, at most four, so old bits never pile up in the
        // buffer.
        buffer &= (1u << bits) - 1;
    }
    if (bits > 0) {
        // The bits left over are filled with zeros on the right: the single byte 0xFF gives 11111
        // and then 11100, so "74".
        out += alphabet[(buffer << (5 - bits)) & 31];
    }
    return out;
}

std::string identityOf(std::string_view publicKey) {
    return base32(sha256(publicKey)).substr(0, identityLength);
}

std::optional<std::string> requiredIdentity(std::string_view requirement) {
    constexpr std::string_view head = UpdateFeed::requirementHead;
    // The extra one is the closing quote. With the exact length settled first, the substr below
    // cannot run short.
    if (requirement.size() != head.size() + identityLength + 1 || !requirement.starts_with(head) ||
        !requirement.ends_with('"')) {
        return std::nullopt;
    }
    std::string_view id = requirement.substr(head.size(), identityLength);
    bool valid = std::all_of(id.begin(), id.end(),
                             [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '2' && c <= '7'); });
    return valid ? std::optional(std::string(id)) : std::nullopt;
}

} // namespace rumo::codesign
