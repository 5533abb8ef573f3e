/*
 * Reads whole files under a size limit, creates or replaces files, and finds leftover temporaries
 * by name. Every open goes through one helper except the temporary's, which mkostemp opens. Both
 * writing functions share one write loop that reports through errno, keep the first error they
 * meet, and unlink what they made when a step fails. Reading checks the path before opening and
 * the descriptor after, since the two may differ.
 */
#include "Platform/Files/FileAccess.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rumo::sys {

namespace {

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

FileContents refused(std::string problem) {
    FileContents out;
    out.problem = std::move(problem);
    return out;
}

std::string tooLarge(std::size_t limit) {
    return "larger than " + std::to_string(limit) + " bytes";
}

} // namespace

FileContents readRegularFile(const std::filesystem::path& path, std::size_t limit) {
    // Looked at before opening: opening some devices already does something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        FileContents out = refused(std::strerror(errno));
        // Only ENOENT counts as missing; a denied folder, for instance, leaves the flag false and
        // gives just the problem text.
        out.missing = errno == ENOENT;
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        return refused("not a regular file");
    }
    if (static_cast<std::size_t>(st.st_size) > limit) {
        return refused(tooLarge(limit));
    }
    // Without O_NONBLOCK, a FIFO put at the path since the stat would hang this open until a
    // writer came.
    int fd = openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return refused(std::strerror(errno));
    }
    // The path may name something else by now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused("not a regular file");
    }
    std::string data;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // Saved first because close may overwrite errno.
            int error = errno;
            ::close(fd);
            return refused(std::strerror(error));
        }
        if (n == 0) {
            break;
        }
        // Checked before appending, so data never exceeds the limit: with 20000, reads of 16384
        // and 3616 bytes pass, and one byte more is refused.
        if (data.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            return refused(tooLarge(limit)); // it grew while being read
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    FileContents out;
    out.bytes = std::move(data);
    return out;
}

void forEachTemporary(const std::filesystem::path& folder, std::string_view stem,
                      const std::function<void(int folder, const char* name)>& visit) {
    constexpr std::size_t letters = 6;
    const int fd = openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent* item = ::readdir(dir)) {
        std::string_view name = item->d_name;
        // The length test comes first, so stepping six back from the end stays inside the name.
        if (name.size() == stem.size() + letters && name.starts_with(stem) &&
            std::all_of(name.end() - letters, name.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
            // The descriptor belongs to the directory stream and the name to its current entry, so
            // a visitor must not close the one or keep the other.
            visit(fd, item->d_name);
        }
    }
    ::closedir(dir);
}

bool writeAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write returning 0 sets no errno, and callers would take a stale 0 for success.
            errno = n == 0 ? EIO : errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int createFileExclusively(const std::filesystem::path& path, std::string_view data, mode_t mode) {
    int fd = openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (fd < 0) {
        return errno;
    }
    int problem = writeAll(fd, data) ? 0 : errno;
    if (::close(fd) != 0 && problem == 0) {
        problem = errno;
    }
    if (problem != 0) {
        ::unlink(path.c_str()); // ours: O_EXCL made it
    }
    return problem;
}

int replaceFile(const std::filesystem::path& path, std::string_view data, mode_t mode) {
    std::string temporary = path.string() + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int problem = 0;
    // mkostemp creates the file with mode 0600, and fchmod sets the requested mode regardless of
    // the umask. The sync precedes the rename so that the name never moves to data not yet
    // flushed.
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, data) || ::fsync(fd) != 0) {
        problem = errno;
    }
    if (::close(fd) != 0 && problem == 0) {
        problem = errno;
    }
    if (problem == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        problem = errno;
    }
    if (problem != 0) {
        ::unlink(temporary.c_str());
    }
    return problem;
}

} // namespace rumo::sys
