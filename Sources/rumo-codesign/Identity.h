#pragma once
// Who signed a bundle, in short: the first ten characters of the base32 SHA-256 of the signer's public
// key. And the code requirement text that names one such identity.

#include <optional>
#include <string>
#include <string_view>

namespace rumo::codesign {

constexpr std::size_t identityLength = 10;

// RFC 4648 base32 (A-Z, 2-7), without padding.
std::string base32(std::string_view bytes);
// From the 32 raw bytes of an Ed25519 public key.
std::string identityOf(std::string_view publicKey);

// The identity a requirement names: `identity "ABCDE23456"`, exactly; none for any other text.
std::optional<std::string> requiredIdentity(std::string_view requirement);

} // namespace rumo::codesign
