/*
 * Cleans names in place at the byte level, turning each control byte or three-byte bidirectional
 * control into one question mark. The string overload hands its own buffer to the pointer version,
 * which asks the matcher about each position that is not a plain control byte, then shrinks the
 * string to the returned length.
 */
#include "Platform/Text/DrawnNames.h"

namespace rumo::sys {

std::size_t bidiControlLength(std::string_view text) {
    if (text.size() < 3 || static_cast<unsigned char>(text[0]) != 0xE2) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[1]);
    const auto third = static_cast<unsigned char>(text[2]);
    const bool embeddingOrOverride = second == 0x80 && third >= 0xAA && third <= 0xAE; // U+202A-U+202E
    const bool isolate = second == 0x81 && third >= 0xA6 && third <= 0xA9;             // U+2066-U+2069
    return embeddingOrOverride || isolate ? 3 : 0;
}

std::size_t mendName(char* name, std::size_t size) {
    std::size_t out = 0;
    // Each step reads at least one byte and writes exactly one, so the write position never passes
    // the read position: E2 80 AE followed by "gpj.exe" goes from 10 bytes to 8.
    for (std::size_t in = 0; in < size;) {
        const auto byte = static_cast<unsigned char>(name[in]);
        if (byte < 0x20 || byte == 0x7F) {
            name[out++] = '?';
            ++in;
        } else if (auto bidi = bidiControlLength(std::string_view(name + in, size - in))) {
            name[out++] = '?';
            in += bidi;
        } else {
            name[out++] = name[in++];
        }
    }
    return out;
}

void mendName(std::string& name) {
    name.resize(mendName(name.data(), name.size()));
}

} // namespace rumo::sys
