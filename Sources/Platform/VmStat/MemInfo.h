#pragma once
// proc/meminfo, the Linux source behind the VM statistics, "vm.swapusage" and the MemTotal that
// "hw.memsize" falls back to.
// Inside a MemInfoScope every reader shares one reading, so total, used and swap describe the same
// instant and the file is read once per memory sample.

#include "Platform/Context/Context.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace rumo::sys {

// The fields the stand-ins use, in kB as the file gives them; a field the kernel does not print is 0.
struct MemInfo {
    std::uint64_t memTotal = 0;
    std::uint64_t memFree = 0;
    std::uint64_t active = 0;
    std::uint64_t inactive = 0;
    std::uint64_t activeAnon = 0;
    std::uint64_t inactiveAnon = 0;
    std::uint64_t activeFile = 0;
    std::uint64_t inactiveFile = 0;
    std::uint64_t unevictable = 0;
    std::uint64_t sUnreclaim = 0;
    std::uint64_t kernelStack = 0;
    std::uint64_t pageTables = 0;
    std::uint64_t percpu = 0;
    std::uint64_t swapTotal = 0;
    std::uint64_t swapFree = 0;
    std::uint64_t zswap = 0;

    bool operator==(const MemInfo&) const = default;
};

// Nothing unless the text has a MemTotal line.
std::optional<MemInfo> parseMemInfo(std::string_view text);

// The scope's reading when one is open, else a fresh read of proc/meminfo.
std::optional<MemInfo> readMemInfo(Context& context);

class MemInfoScope {
public:
    explicit MemInfoScope(Context& context);
    ~MemInfoScope();
    MemInfoScope(const MemInfoScope&) = delete;
    MemInfoScope& operator=(const MemInfoScope&) = delete;

private:
    Context& context_;
};

} // namespace rumo::sys
