#pragma once
// Reading and writing a user's own files where the user may have put anything at the path: a FIFO, a device,
// a huge file or a link to elsewhere. Reads never block and are bounded; creation never follows a link;
// replacement is whole or not at all.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace rumo::sys {

struct FileContents {
    std::optional<std::string> bytes; // none when the file could not be read
    bool missing = false;             // nothing at the path, or a link to nothing
    std::string problem;              // why it could not be read; empty when it was
};

// The whole file when the path names a regular file (links followed) of at most `limit` bytes. The open does
// not block, so a FIFO or a device at the path is refused rather than waited on.
FileContents readRegularFile(const std::filesystem::path& path, std::size_t limit);

// A new file at `path` holding `data`. Fails with EEXIST when anything is at the path, a dangling link
// included, so nothing is ever written through a link. A file left half written is removed. Returns 0 or
// the errno.
int createFileExclusively(const std::filesystem::path& path, std::string_view data, mode_t mode);

// Replaces the file at `path` with one holding `data`: written beside it, synced and renamed over it, so a
// reader sees the old file or the new one. Returns 0 or the errno.
int replaceFile(const std::filesystem::path& path, std::string_view data, mode_t mode);

// Calls `visit` with the folder's descriptor and each name in `folder` that is `stem` and the six letters or
// digits mkstemp and mkdtemp put for "XXXXXX": the names our temporaries have, so that ones a killed process
// left behind can be cleared away. A folder that cannot be read has none.
void forEachTemporary(const std::filesystem::path& folder, std::string_view stem,
                      const std::function<void(int folder, const char* name)>& visit);

// Writes all of `data`, retrying short writes and interruptions; false with errno set when it cannot.
bool writeAll(int fd, std::string_view data);

} // namespace rumo::sys
