#pragma once
// Every file the stand-in layer reads goes through a Root: "/" in production, a fixture tree in tests.
// Paths are relative to the root ("proc/stat"); a leading '/' is ignored, and ".." never leaves the root.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo::sys {

class Root {
public:
    // The machine's own file system.
    static Root system();
    // A directory tree laid out like "/" (tests build these under Tests/fixtures).
    explicit Root(std::string directory);

    const std::string& directory() const { return directory_; }
    // True when the root directory could be opened.
    bool valid() const;

    // The whole file, or nothing when it is missing, unreadable, larger than `limit` bytes or not a regular
    // file: a FIFO or a device where a file is expected reads as nothing at once instead of blocking.
    std::optional<std::string> read(std::string_view path, std::size_t limit = 1 << 20) const;
    // The file's first line without its newline, trimmed of trailing blanks.
    std::optional<std::string> readLine(std::string_view path) const;
    // A whole decimal number that is the file's only content (blanks around it allowed).
    std::optional<long long> readInteger(std::string_view path) const;
    // Entry names of a directory (no "." or ".."), in the order the file system gives them.
    std::vector<std::string> list(std::string_view path) const;
    bool exists(std::string_view path) const;
    bool isDirectory(std::string_view path) const;
    std::optional<std::string> readLink(std::string_view path) const;
    // Opens a file below the root with openat; -1 on failure. The caller owns the descriptor.
    int open(std::string_view path, int flags) const;

private:
    std::string directory_;
    std::shared_ptr<const int> fd_; // the root directory, shared by copies
};

} // namespace rumo::sys
