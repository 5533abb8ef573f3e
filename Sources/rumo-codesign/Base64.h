#pragma once
// Standard base64 (RFC 4648, with padding) for keys and signatures in text files and build options.

#include <optional>
#include <string>
#include <string_view>

namespace rumo::codesign {

std::string base64Encode(std::string_view bytes);
// None for anything but canonical padded base64: no blanks, no line breaks, no stray bits.
std::optional<std::string> base64Decode(std::string_view text);

} // namespace rumo::codesign
