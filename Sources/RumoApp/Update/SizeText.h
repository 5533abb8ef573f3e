#pragma once
// A size limit as the updater's reasons write it: whole mebibytes when it is one, else bytes.

#include <cstdint>
#include <string>

namespace rumo::app {

inline std::string sizeText(std::uint64_t bytes) {
    constexpr std::uint64_t mebibyte = 1 << 20;
    return bytes % mebibyte == 0 ? std::to_string(bytes / mebibyte) + " MiB"
                                 : std::to_string(bytes) + " bytes";
}

} // namespace rumo::app
