/*
 * Answers each question about a process by building its path under proc/ and reading the file
 * anew; only the root and the tick length are kept between calls. A pid of 0 or below is turned
 * away before any path is built. The public start time and the signal check go through the same
 * stat reader and tick conversion, so a value obtained from one can be compared exactly in the
 * other.
 */
#include "Platform/Proc/ProcFacts.h"

#include "Platform/Proc/ProcessTable.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace rumo::sys {

namespace {

std::string procPath(int pid, std::string_view file) {
    return "proc/" + std::to_string(pid) + "/" + std::string(file);
}

// The whole text must be the number: an empty text, "12a" or a value too large for T gives
// nothing.
template <class T> std::optional<T> number(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Whitespace-separated field `index` (from 0) of `text`.
std::string_view field(std::string_view text, std::size_t index) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    std::size_t i = 0;
    for (std::size_t n = 0;; ++n) {
        while (i < text.size() && blank(text[i])) {
            ++i;
        }
        std::size_t start = i;
        while (i < text.size() && !blank(text[i])) {
            ++i;
        }
        // An empty field can only mean the end of the text, since blanks were just skipped; this
        // is what ends the loop when `index` is too high.
        if (start == i) {
            return {};
        }
        if (n == index) {
            return text.substr(start, i - start);
        }
    }
}

// A zombie (Z) or a dead task (X) has already exited, though it still holds its pid and takes signals.
bool exited(std::string_view stat) {
    // The name in parentheses may itself hold ')', so the state is looked for after the last one:
    // in "7 (a) b) Z 1" that finds Z.
    auto paren = stat.rfind(')');
    return paren != std::string_view::npos && stat.size() > paren + 2 && stat[paren + 1] == ' ' &&
           (stat[paren + 2] == 'Z' || stat[paren + 2] == 'X');
}

int pidfdOpen(int pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

int pidfdSendSignal(int pidfd, int signal) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

} // namespace

// At 100 ticks a second a tick is 10,000,000 ns. sysconf may return -1, and the floor of 1 keeps
// that from being cast to a huge divisor.
ProcFacts::ProcFacts(Root root)
    : root_(std::move(root))
    , nanosecondsPerTick_(1'000'000'000ULL /
                          static_cast<std::uint64_t>(std::max(::sysconf(_SC_CLK_TCK), 1L))) {}

std::optional<std::string> ProcFacts::stat(int pid) const {
    return pid > 0 ? root_.read(procPath(pid, "stat"), 4096) : std::nullopt;
}

std::optional<std::uint64_t> ProcFacts::startTime(const std::optional<std::string>& stat) const {
    auto times = stat ? parseProcStat(*stat) : std::nullopt;
    // Dividing the limit first finds an overflow before the multiplication could wrap into a
    // plausible but wrong start time.
    if (!times || times->startTicks > UINT64_MAX / nanosecondsPerTick_) {
        return std::nullopt;
    }
    return times->startTicks * nanosecondsPerTick_;
}

std::optional<std::uint64_t> ProcFacts::startTime(int pid) const {
    return startTime(stat(pid));
}

std::optional<ProcOwner> ProcFacts::owner(int pid) const {
    if (pid <= 0) {
        return std::nullopt;
    }
    auto status = root_.read(procPath(pid, "status"), 64 * 1024);
    if (!status) {
        return std::nullopt;
    }
    std::string_view text = *status;
    for (std::size_t at = 0; at < text.size();) {
        auto end = text.find('\n', at);
        // On a last line without a newline `end` is npos, which as a length takes the rest of the
        // text.
        std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
        if (line.starts_with("Uid:")) {
            line.remove_prefix(4);
            // "Uid:\t1000\t0\t0\t0" gives real 1000 and effective 0.
            auto real = number<std::uint32_t>(field(line, 0));
            auto effective = number<std::uint32_t>(field(line, 1));
            if (!real || !effective) {
                return std::nullopt;
            }
            return ProcOwner{*real, *effective};
        }
        if (end == std::string_view::npos) {
            break;
        }
        at = end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> ProcFacts::executablePath(int pid) const {
    if (pid <= 0) {
        return std::nullopt;
    }
    return root_.readLink(procPath(pid, "exe"));
}

std::string ProcFacts::commandLine(int pid, std::size_t limit) const {
    const int fd = pid > 0 ? root_.open(procPath(pid, "cmdline"), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        return {};
    }
    std::string command(limit, '\0');
    std::size_t have = 0;
    // One read may return less than was asked for, so reading goes on until the limit, the end of
    // the file or an error; what arrived before an error is kept.
    while (have < limit) {
        const ssize_t n = ::read(fd, command.data() + have, limit - have);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    command.resize(have);
    // The kernel separates arguments with zero bytes: "ls\0-l\0" becomes "ls -l " and then "ls
    // -l". A space inside an argument looks the same as a separator afterwards.
    std::replace(command.begin(), command.end(), '\0', ' ');
    while (!command.empty() && command.back() == ' ') {
        command.pop_back();
    }
    return command;
}

SignalOutcome ProcFacts::signal(int pid, std::uint64_t expectedStart, int signal) const {
    if (pid <= 0) {
        return SignalOutcome::gone;
    }
    // The pid goes straight to the kernel while the start time is read through root_, so root_
    // must show the same processes for the check to mean anything.
    const int pidfd = pidfdOpen(pid);
    if (pidfd < 0) {
        return errno == ESRCH ? SignalOutcome::gone : SignalOutcome::failed;
    }
    // The pidfd names whoever held the pid when it was opened. The expected instance already ran before
    // that, so if the pid still belongs to it now, the pidfd can only name it too.
    const auto facts = stat(pid);
    const auto now = startTime(facts);
    SignalOutcome outcome;
    // Also the result when stat cannot be read or parsed. Past this branch `facts` holds a value,
    // since a start time comes only from one.
    if (!now) {
        outcome = SignalOutcome::gone;
    } else if (*now != expectedStart) {
        outcome = SignalOutcome::replaced;
    } else if (exited(*facts)) {
        outcome = SignalOutcome::gone; // the kernel would count the signal as delivered, to no effect
    } else if (pidfdSendSignal(pidfd, signal) == 0) {
        outcome = SignalOutcome::sent;
    } else if (errno == ESRCH) {
        // The process can still end between the check and the send; the pidfd then reports it
        // missing instead of reaching a new holder of the pid.
        outcome = SignalOutcome::gone;
    } else if (errno == EPERM) {
        outcome = SignalOutcome::notPermitted;
    } else {
        outcome = SignalOutcome::failed;
    }
    ::close(pidfd);
    return outcome;
}

} // namespace rumo::sys
