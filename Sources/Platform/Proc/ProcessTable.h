#pragma once
// The process listing: every process's CPU time, start and memory footprint, and its name. Written against
// libc only, so that rumo-helper compiles the same files without the rest of the app.

#include "Platform/Root.h"

#include <cstddef>
#include <cstdint>
#include <dirent.h>
#include <optional>
#include <string_view>

namespace rumo::sys {

// One process as the listing reads it.
struct ProcUsage {
    std::uint64_t cpuTime = 0;   // user plus system, nanoseconds
    std::uint64_t startTime = 0; // nanoseconds after boot; with the pid it names one process instance
    std::uint64_t footprint = 0; // resident anonymous memory plus swap, bytes

    bool operator==(const ProcUsage&) const = default;
};

class ProcessTable {
public:
    static constexpr std::size_t nameSize = 64;

    virtual ~ProcessTable() = default;
    // Up to `capacity` process ids, ascending; returns how many were written.
    virtual std::size_t list(std::int32_t* pids, std::size_t capacity) = 0;
    // False when the process is gone or may not be read.
    virtual bool usage(std::int32_t pid, ProcUsage& usage) = 0;
    // The name, zero-terminated, as the kernel holds it (it may hold any byte but 0); empty when unreadable.
    virtual void name(std::int32_t pid, char (&buffer)[nameSize]) = 0;
};

// The fields of a PID/stat line, read after the last ')' since the name may hold ") ".
struct ProcStatTimes {
    std::uint64_t userTicks = 0;
    std::uint64_t systemTicks = 0;
    std::uint64_t startTicks = 0;

    bool operator==(const ProcStatTimes&) const = default;
};
std::optional<ProcStatTimes> parseProcStat(std::string_view stat);

// Reads a proc file system: the machine's /proc or a fixture tree laid out like it.
class ProcDirectory final : public ProcessTable {
public:
    // Opens `root`'s "proc".
    explicit ProcDirectory(const Root& root);
    // Takes ownership of a descriptor of a proc directory.
    explicit ProcDirectory(int procFd);
    ~ProcDirectory() override;
    ProcDirectory(const ProcDirectory&) = delete;
    ProcDirectory& operator=(const ProcDirectory&) = delete;

    bool valid() const { return fd_ >= 0; }

    std::size_t list(std::int32_t* pids, std::size_t capacity) override;
    bool usage(std::int32_t pid, ProcUsage& usage) override;
    void name(std::int32_t pid, char (&buffer)[nameSize]) override;

private:
    int fd_ = -1;
    DIR* dir_ = nullptr; // kept open: a rewind is cheaper than opening the listing anew
    std::uint64_t nanosecondsPerTick_;
};

} // namespace rumo::sys
