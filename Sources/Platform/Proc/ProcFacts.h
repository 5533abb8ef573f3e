#pragma once
// What /proc says about one process right now (start time, owner, executable), and signals that reach
// only the instance that was checked: the pid is pinned with a pidfd before its start time is confirmed.

#include "Platform/Root.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace rumo::sys {

// The "Uid:" line's first two ids.
struct ProcOwner {
    std::uint32_t real = 0;
    std::uint32_t effective = 0;

    bool operator==(const ProcOwner&) const = default;
};

enum class SignalOutcome {
    sent,
    gone,         // no such process, or one that has exited and waits to be reaped
    replaced,     // the pid now names a process with another start time: nothing was sent
    notPermitted, // the kernel refused (another user's process)
    failed,
};

class ProcFacts {
public:
    // `root` holds proc/: the machine's own ("/") or a fixture tree.
    explicit ProcFacts(Root root);

    // Nanoseconds after boot, in the process listing's units, so the two compare.
    std::optional<std::uint64_t> startTime(int pid) const;
    std::optional<ProcOwner> owner(int pid) const;
    // The exe link's target; unreadable for other users' processes.
    std::optional<std::string> executablePath(int pid) const;
    // The first `limit` bytes of the command line, its arguments joined by spaces, trailing ones dropped;
    // empty when it cannot be read.
    std::string commandLine(int pid, std::size_t limit) const;

    // Sends `signal` to pid only if the process holding it now started at `startTime` and has not exited
    // (a zombie not yet reaped is `gone`).
    SignalOutcome signal(int pid, std::uint64_t startTime, int signal) const;

private:
    std::optional<std::string> stat(int pid) const;
    std::optional<std::uint64_t> startTime(const std::optional<std::string>& stat) const;

    Root root_;
    std::uint64_t nanosecondsPerTick_;
};

} // namespace rumo::sys
