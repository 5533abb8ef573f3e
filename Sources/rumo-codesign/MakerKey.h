#pragma once
// The maker's Ed25519 public key this build trusts, pinned at configure time (the CMake option
// RUMO_MAKER_KEY: the base64 line of the key's PEM form). Each program links the definition it is built
// with; a build without the option trusts no maker.

#include "rumo-codesign/Ed25519.h"

#include <string>
#include <string_view>

namespace rumo::codesign {

// The option's text as given; empty when none was.
std::string_view pinnedMakerKeyText();
// Its 32 raw bytes; empty when no key is pinned.
inline std::string pinnedMakerKey() {
    std::string_view text = pinnedMakerKeyText();
    return text.empty() ? std::string() : publicKeyFromBase64(text).value_or(std::string());
}

} // namespace rumo::codesign
