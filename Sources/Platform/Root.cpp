/*
 * Reads files, directories and links below one directory that is opened once and held as a
 * descriptor. The methods that touch the file system turn their path into a relative one and
 * resolve it against that descriptor with the *at calls. Failures come back as an empty optional,
 * an empty list, false or -1, with no exception or message of their own. Copies of a Root share
 * the descriptor, and the last one closes it.
 */
#include "Platform/Root.h"

#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rumo::sys {

namespace {

// The result points to an int even when the open fails; it then holds -1, which valid() and the
// other methods test. The deleter closes only a real descriptor.
std::shared_ptr<const int> openDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return std::shared_ptr<const int>(new int(fd), [](const int* p) {
        if (*p >= 0) {
            ::close(*p);
        }
        delete p;
    });
}

// Relative form of a path: no leading slashes, and no ".." component that could climb out of the root.
std::optional<std::string> relative(std::string_view path) {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    std::string_view rest = path;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        auto part = rest.substr(0, slash);
        // Whole components are compared, so "a/../b" is refused while a file named "..x" is
        // allowed.
        if (part == "..") {
            return std::nullopt;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    // The root itself, given as "" or "/", becomes ".", since openat and fstatat reject an empty
    // path here.
    if (path.empty()) {
        return std::string(".");
    }
    return std::string(path);
}

} // namespace

Root Root::system() {
    return Root("/");
}

Root::Root(std::string directory)
    : directory_(std::move(directory))
    , fd_(openDirectory(directory_)) {}

bool Root::valid() const {
    return *fd_ >= 0;
}

int Root::open(std::string_view path, int flags) const {
    auto rel = relative(path);
    if (!rel || *fd_ < 0) {
        return -1;
    }
    int fd;
    do {
        fd = ::openat(*fd_, rel->c_str(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::optional<std::string> Root::read(std::string_view path, std::size_t limit) const {
    // Non-blocking, so a FIFO without a writer cannot hold the open; O_NOCTTY, so a terminal never becomes
    // ours. Only a regular file is then read: a FIFO would wait for a writer at the read instead, and a
    // device is no file of settings or counters (procfs and sysfs files are regular).
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    // The check is made on the open descriptor, so it holds for the very file that is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    char buffer[8192];
    // Reads until end of file instead of trusting st_size, which is 0 for many procfs files.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A file over the limit gives nothing, not a cut text; one of exactly limit bytes still
        // passes.
        if (n < 0 || data.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

std::optional<std::string> Root::readLine(std::string_view path) const {
    auto data = read(path);
    if (!data) {
        return std::nullopt;
    }
    auto end = data->find('\n');
    // Without a newline end is npos and the whole text is the line. An empty file gives an empty
    // string, not nothing.
    std::string line = data->substr(0, end);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

std::optional<long long> Root::readInteger(std::string_view path) const {
    auto data = read(path, 4096);
    if (!data) {
        return std::nullopt;
    }
    std::string_view text = *data;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    long long value = 0;
    // from_chars skips no blanks and stops at the first character that is not a digit, so "42\n"
    // gives 42 after the trimming while "42 kB" is refused, as is a number too large for long
    // long.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> Root::list(std::string_view path) const {
    std::vector<std::string> names;
    int fd = open(path, O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return names;
    }
    // From here the stream owns fd and closedir closes it; only when fdopendir fails must it be
    // closed by hand.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

bool Root::exists(std::string_view path) const {
    auto rel = relative(path);
    struct stat st {};
    // Flags of 0 follow symbolic links, so a link whose target is missing does not exist.
    return rel && *fd_ >= 0 && ::fstatat(*fd_, rel->c_str(), &st, 0) == 0;
}

bool Root::isDirectory(std::string_view path) const {
    auto rel = relative(path);
    struct stat st {};
    return rel && *fd_ >= 0 && ::fstatat(*fd_, rel->c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> Root::readLink(std::string_view path) const {
    auto rel = relative(path);
    if (!rel || *fd_ < 0) {
        return std::nullopt;
    }
    char buffer[4096];
    ssize_t n = ::readlinkat(*fd_, rel->c_str(), buffer, sizeof buffer);
    // readlinkat adds no zero byte and cuts a long target silently, so a full buffer is taken as
    // cut and refused.
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof buffer) {
        return std::nullopt;
    }
    return std::string(buffer, static_cast<std::size_t>(n));
}

} // namespace rumo::sys
