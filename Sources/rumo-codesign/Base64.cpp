/*
 * Encodes bytes three at a time through a 24-bit chunk that becomes four letters, and decodes by
 * the reverse path. Decoding gives none at the first deviation, never partial output, so a text
 * that decodes is exactly the one that encoding its result would produce.
 */
#include "rumo-codesign/Base64.h"

#include <array>
#include <cstdint>

namespace rumo::codesign {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c) {
    std::size_t at = alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

} // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t chunk = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        std::size_t left = bytes.size() - i;
        if (left > 1) {
            chunk |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        if (left > 2) {
            chunk |= static_cast<unsigned char>(bytes[i + 2]);
        }
        out += alphabet[(chunk >> 18) & 63];
        out += alphabet[(chunk >> 12) & 63];
        out += left > 1 ? alphabet[(chunk >> 6) & 63] : '=';
        out += left > 2 ? alphabet[chunk & 63] : '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        std::array<int, 4> v{};
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding counts only as the third or fourth character of the last group; any other
            // '=' goes to valueOf, which gives -1 for it.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
            } else if (padding > 0 || (v[k] = valueOf(c)) < 0) {
                return std::nullopt; // a letter after padding, or not a base64 character
            }
        }
        // "QQ==" gives 16 << 18 | 16 << 12 = 0x410000, whose low 16 bits are zero, so it decodes
        // to "A". "QR==" gives 0x411000 and is refused below.
        std::uint32_t chunk = static_cast<std::uint32_t>(v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3]);
        // Bits a shorter encoding would have left zero must be zero, so each value has one text.
        if ((padding == 1 && (chunk & 0xff) != 0) || (padding == 2 && (chunk & 0xffff) != 0)) {
            return std::nullopt;
        }
        out += static_cast<char>((chunk >> 16) & 0xff);
        if (padding < 2) {
            out += static_cast<char>((chunk >> 8) & 0xff);
        }
        if (padding < 1) {
            out += static_cast<char>(chunk & 0xff);
        }
    }
    return out;
}

} // namespace rumo::codesign
