#pragma once
// SHA-256 through OpenSSL: of bytes in memory, or of everything an open file still has to give.

#include <optional>
#include <string>
#include <string_view>

namespace rumo::codesign {

// 32 raw bytes.
std::string sha256(std::string_view bytes);
// 64 lower-case hexadecimal digits, most significant nibble first.
std::string hex(std::string_view bytes);

struct FileDigest {
    std::string sha256Hex;
    unsigned long long size = 0;
};
// Reads `fd` to its end; none when a read fails.
std::optional<FileDigest> sha256OfFile(int fd);

} // namespace rumo::codesign
