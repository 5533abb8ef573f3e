#include "Platform/Proc/ProcessTable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rumo::sys {

namespace {

// "<pid>/<file>" into `out`; the per-process paths are built without allocating.
void pidPath(char (&out)[32], std::int32_t pid, const char* file) {
    char digits[12];
    int n = 0;
    auto value = static_cast<std::uint32_t>(pid);
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    std::size_t at = 0;
    while (n > 0) {
        out[at++] = digits[--n];
    }
    out[at++] = '/';
    for (; *file != 0 && at + 1 < sizeof out; ++file) {
        out[at++] = *file;
    }
    out[at] = 0;
}

int openAt(int dirFd, std::int32_t pid, const char* file) {
    char path[32];
    pidPath(path, pid, file);
    int fd;
    do {
        fd = ::openat(dirFd, path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Running out of descriptors or memory fails the reader; anything else means this process is gone or
// not ours to read.
ProcRead readFailure(int error) {
    return error == EMFILE || error == ENFILE || error == ENOMEM ? ProcRead::failed : ProcRead::gone;
}

ssize_t readSome(int fd, char* buffer, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

// A one-line file into `buffer` (up to its size); the byte count, or -1. It stops at the line end, which
// spares the read that would only find the end of the file.
ssize_t readLineFile(int fd, char* buffer, std::size_t size) {
    std::size_t have = 0;
    while (have < size) {
        ssize_t n = readSome(fd, buffer + have, size - have);
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        have += static_cast<std::size_t>(n);
        if (buffer[have - 1] == '\n') {
            break;
        }
    }
    return static_cast<ssize_t>(have);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number at `text`, advancing past it; false when there is none or it overflows.
bool parseNumber(std::string_view& text, std::uint64_t& value) {
    std::size_t i = 0;
    value = 0;
    while (i < text.size() && isDigit(text[i])) {
        auto digit = static_cast<std::uint64_t>(text[i] - '0');
        if (value > (UINT64_MAX - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
        ++i;
    }
    text.remove_prefix(i);
    return i > 0;
}

// "Key:   123 kB" with the key already matched: the value in bytes.
bool kilobytes(std::string_view rest, std::uint64_t& bytes) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
    std::uint64_t value = 0;
    if (!parseNumber(rest, value) || value > UINT64_MAX / 1024) {
        return false;
    }
    bytes = value * 1024;
    return true;
}

// RssAnon + VmSwap from PID/status, read in fixed chunks: a status file can be long (the Groups line),
// and both lines come early. Kernel threads have neither line and count 0.
bool readFootprint(int fd, std::uint64_t& footprint) {
    char buffer[4096];
    std::size_t have = 0;
    bool skipping = false; // inside a line longer than the buffer
    std::uint64_t anon = 0;
    std::uint64_t swap = 0;
    for (;;) {
        ssize_t n = readSome(fd, buffer + have, sizeof buffer - have);
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        have += static_cast<std::size_t>(n);
        std::size_t start = 0;
        while (const void* found = std::memchr(buffer + start, '\n', have - start)) {
            auto end = static_cast<std::size_t>(static_cast<const char*>(found) - buffer);
            std::string_view line(buffer + start, end - start);
            if (!skipping) {
                if (line.starts_with("RssAnon:")) {
                    kilobytes(line.substr(8), anon);
                } else if (line.starts_with("VmSwap:")) {
                    kilobytes(line.substr(7), swap);
                    footprint = anon + swap;
                    return true; // it follows RssAnon
                }
            }
            skipping = false;
            start = end + 1;
        }
        if (start == 0 && have == sizeof buffer) {
            skipping = true;
            have = 0;
        } else {
            std::memmove(buffer, buffer + start, have - start);
            have -= start;
        }
    }
    footprint = anon + swap;
    return true;
}

// The fields numbered `wanted` (ascending, from 3 on) of a stat line into `values`, reading `rest` from
// just after the name's ')'; false when one is missing or not a number.
template <std::size_t N>
bool statFields(std::string_view rest, const int (&wanted)[N], std::uint64_t (&values)[N]) {
    std::size_t next = 0;
    for (int field = 3; next < N; ++field) {
        if (rest.empty() || rest.front() != ' ') {
            return false;
        }
        rest.remove_prefix(1);
        if (field == wanted[next]) {
            if (!parseNumber(rest, values[next])) {
                return false;
            }
            ++next;
        } else {
            auto end = rest.find(' ');
            if (end == 0 || end == std::string_view::npos) {
                return false;
            }
            rest.remove_prefix(end);
        }
    }
    return true;
}

} // namespace

std::optional<ProcStatTimes> parseProcStat(std::string_view stat) {
    auto paren = stat.rfind(')');
    if (paren == std::string_view::npos) {
        return std::nullopt;
    }
    // utime, stime and starttime.
    static constexpr int wanted[] = {14, 15, 22};
    std::uint64_t values[3] = {};
    if (!statFields(stat.substr(paren + 1), wanted, values)) {
        return std::nullopt;
    }
    return ProcStatTimes{values[0], values[1], values[2]};
}

ProcDirectory::ProcDirectory(const Root& root)
    : ProcDirectory(root.open("proc", O_RDONLY | O_DIRECTORY)) {}

ProcDirectory::ProcDirectory(int procFd)
    : fd_(procFd) {
    long ticks = ::sysconf(_SC_CLK_TCK);
    nanosecondsPerTick_ = ticks > 0 ? 1'000'000'000ULL / static_cast<std::uint64_t>(ticks) : 10'000'000ULL;
}

ProcDirectory::~ProcDirectory() {
    if (dir_) {
        ::closedir(dir_);
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::optional<std::size_t> ProcDirectory::list(std::int32_t* pids, std::size_t capacity) {
    if (fd_ < 0) {
        return std::nullopt;
    }
    if (!dir_) {
        int copy = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (copy < 0) {
            return std::nullopt;
        }
        dir_ = ::fdopendir(copy);
        if (!dir_) {
            ::close(copy);
            return std::nullopt;
        }
    } else {
        ::rewinddir(dir_);
    }
    std::size_t count = 0;
    while (count < capacity) {
        errno = 0;
        const dirent* entry = ::readdir(dir_);
        if (!entry) {
            if (errno != 0) {
                return std::nullopt; // a part of a listing would pass for all of it
            }
            break;
        }
        std::string_view name = entry->d_name;
        std::uint64_t pid = 0;
        if (parseNumber(name, pid) && name.empty() && pid > 0 && pid <= INT32_MAX) {
            pids[count++] = static_cast<std::int32_t>(pid);
        }
    }
    // The kernel lists ascending already; a fixture tree does not.
    if (!std::is_sorted(pids, pids + count)) {
        std::sort(pids, pids + count);
    }
    return count;
}

ProcRead ProcDirectory::stat(std::int32_t pid, ProcStat& stat) {
    if (fd_ < 0 || pid <= 0) {
        return ProcRead::gone;
    }
    int fd = openAt(fd_, pid, "stat");
    if (fd < 0) {
        return readFailure(errno);
    }
    char buffer[2048];
    ssize_t n = readLineFile(fd, buffer, sizeof buffer);
    const int error = errno;
    ::close(fd);
    if (n < 0) {
        return readFailure(error);
    }
    // "<pid> (<name>) <state> ...": the name runs from the first '(' to the last ')'.
    std::string_view line(buffer, static_cast<std::size_t>(n));
    auto open = line.find('(');
    auto close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return ProcRead::gone;
    }
    // Fields 10, 12, 14, 15, 22, 24: minflt, majflt, utime, stime, starttime, rss.
    static constexpr int wanted[] = {10, 12, 14, 15, 22, 24};
    std::uint64_t values[6] = {};
    if (!statFields(line.substr(close + 1), wanted, values)) {
        return ProcRead::gone;
    }
    stat.minorFaults = values[0];
    stat.majorFaults = values[1];
    stat.cpuTime = (values[2] + values[3]) * nanosecondsPerTick_;
    stat.startTime = values[4] * nanosecondsPerTick_;
    stat.residentPages = values[5];
    const auto length = std::min(close - open - 1, sizeof stat.name - 1);
    std::memcpy(stat.name, line.data() + open + 1, length);
    stat.name[length] = 0;
    return ProcRead::ok;
}

ProcRead ProcDirectory::footprint(std::int32_t pid, std::uint64_t& bytes) {
    if (fd_ < 0 || pid <= 0) {
        return ProcRead::gone;
    }
    int fd = openAt(fd_, pid, "status");
    if (fd < 0) {
        return readFailure(errno);
    }
    const bool read = readFootprint(fd, bytes);
    const int error = errno;
    ::close(fd);
    return read ? ProcRead::ok : readFailure(error);
}

} // namespace rumo::sys
