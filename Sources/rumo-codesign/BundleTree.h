#pragma once
// What a bundle folder holds, read without ever following a link: every folder, file and link below the
// top, with its permission bits, and for files the size and SHA-256, for links the target text.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo::codesign {

struct Entry {
    enum class Type { directory, file, link };

    std::string path; // relative to the bundle, '/' between the names
    Type type = Type::file;
    unsigned mode = 0;      // permission bits, set-user-ID and friends included
    std::uint64_t size = 0; // files
    std::string sha256;     // files: 64 lower-case hexadecimal digits
    std::string target;     // links

    bool operator==(const Entry&) const = default;
};

struct Tree {
    std::vector<Entry> entries; // sorted by path, byte by byte
    std::string problem;        // empty when the whole tree was read
};

// Entries the walk leaves out (the signature's own files). A bundle whose top is a link, or that holds
// anything but folders, files and links, is a problem.
Tree readTree(const std::filesystem::path& bundle, const std::function<bool(std::string_view)>& leaveOut);

// The regular file at `relative` inside the bundle, reached without following any link, at most `limit`
// bytes. None when anything on the way is a link or the file is not regular or too large.
std::optional<std::string> readBeneath(const std::filesystem::path& bundle, std::string_view relative,
                                       std::size_t limit);

// A set-user-ID, set-group-ID or sticky bit, or a folder or file anyone may write.
bool unsafeMode(const Entry& entry);

} // namespace rumo::codesign
