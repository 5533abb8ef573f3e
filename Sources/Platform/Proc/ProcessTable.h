#pragma once
// The process listing: every process's stat line (CPU time, start, what shows a change of memory, and its
// name) and, when asked, its memory footprint. Written against libc only, so that rumo-helper links it
// without the rest of the app (it is the PlatformLibc library).

#include "Platform/Root.h"

#include <cstddef>
#include <cstdint>
#include <dirent.h>
#include <optional>
#include <string_view>

namespace rumo::sys {

inline constexpr std::size_t procNameSize = 64;

// One process's PID/stat as the listing reads it.
struct ProcStat {
    std::uint64_t cpuTime = 0;   // user plus system, nanoseconds
    std::uint64_t startTime = 0; // nanoseconds after boot; with the pid it names one process instance
    // A change of the footprint nearly always shows in these or in the CPU time: memory comes in through
    // faults, and leaves (freed, reclaimed, swapped out) from the resident pages.
    std::uint64_t minorFaults = 0;
    std::uint64_t majorFaults = 0;
    std::uint64_t residentPages = 0;
    // The name field, zero-terminated: the same text as PID/comm (it may hold any byte but 0).
    char name[procNameSize] = {};
};

// A read of one process: `gone` when it ended or may not be read (its row is left out), `failed` when the
// reader itself could not work (no descriptor or memory left), which no row may hide.
enum class ProcRead { ok, gone, failed };

class ProcessTable {
public:
    virtual ~ProcessTable() = default;
    // Up to `capacity` process ids, ascending; how many were written, or nothing when the listing
    // cannot be read.
    virtual std::optional<std::size_t> list(std::int32_t* pids, std::size_t capacity) = 0;
    virtual ProcRead stat(std::int32_t pid, ProcStat& stat) = 0;
    // Resident anonymous memory plus swap, bytes.
    virtual ProcRead footprint(std::int32_t pid, std::uint64_t& bytes) = 0;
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

    std::optional<std::size_t> list(std::int32_t* pids, std::size_t capacity) override;
    ProcRead stat(std::int32_t pid, ProcStat& stat) override;
    ProcRead footprint(std::int32_t pid, std::uint64_t& bytes) override;

private:
    int fd_ = -1;
    DIR* dir_ = nullptr; // kept open: a rewind is cheaper than opening the listing anew
    std::uint64_t nanosecondsPerTick_;
};

} // namespace rumo::sys
