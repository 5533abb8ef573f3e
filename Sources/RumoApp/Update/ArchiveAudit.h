#pragma once
// What a release archive may hold before it is unpacked, and what the unpacked folder may hold after:
// only Rumo.app and what is inside it, as folders, files and links that stay inside it, none of them
// set-user-ID, no devices or FIFOs, nothing encrypted, and no more than a fixed size in all. unzip alone
// would quietly drop a "../" or a set-user-ID bit and go on; these checks refuse the archive instead.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rumo::app {

struct ArchiveLimits {
    std::uint64_t unpackedBytes = 512ull << 20;
    std::uint64_t entries = 100'000;
};

// The archive's central directory checked entry by entry; none when it may be unpacked, else the reason.
std::optional<std::string> auditArchive(const std::filesystem::path& zip, std::string_view bundleName,
                                        const ArchiveLimits& limits = {});

// The folder unzip made: exactly one entry, the bundle folder, and every link inside the bundle relative
// and leading to a place inside it.
std::optional<std::string> auditUnpacked(const std::filesystem::path& folder, std::string_view bundleName,
                                         const ArchiveLimits& limits = {});

// Whether `target`, read from the folder at `linkFolder` (both relative to the bundle), stays inside it.
bool staysInside(std::string_view linkFolder, std::string_view target);

} // namespace rumo::app
