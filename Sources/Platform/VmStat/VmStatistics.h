#pragma once
// The kernel's virtual-memory statistics in pages (the host_statistics64 HOST_VM_INFO64 figures), answered
// from proc/meminfo so that (internal - purgeable + wire) pages + compressed is what Linux calls used:
//   internal   = Active(anon) + Inactive(anon)
//   purgeable  = 0 (pages freed lazily with MADV_FREE sit on the file lists, not apart)
//   wire       = Unevictable + SUnreclaim + KernelStack + PageTables + Percpu
//   compressor = Zswap + the memory every zram device uses (mm_stat, third field)
// Page cache (external) and free memory are left out of used, as Linux users expect.

#include "Platform/Context/Context.h"
#include "Platform/VmStat/MemInfo.h"

#include <cstdint>
#include <optional>

namespace rumo::sys {

struct VmStatistics64 {
    std::uint64_t free_count = 0;
    std::uint64_t active_count = 0;
    std::uint64_t inactive_count = 0;
    std::uint64_t wire_count = 0;
    std::uint64_t internal_page_count = 0;
    std::uint64_t external_page_count = 0;
    std::uint64_t purgeable_count = 0;
    std::uint64_t compressor_page_count = 0;

    bool operator==(const VmStatistics64&) const = default;
};

// The statistics for pages of `pageSize` bytes from one meminfo reading and the zram bytes in use.
VmStatistics64 vmStatistics(const MemInfo& info, std::uint64_t zramBytes, std::uint64_t pageSize);

// Bytes of memory all zram devices hold (their compressed data and its overhead); 0 without zram.
std::uint64_t zramMemoryUsed(const Root& root);

// The machine's statistics in pages of sysconf(_SC_PAGESIZE); nothing when proc/meminfo cannot be read.
std::optional<VmStatistics64> hostStatistics64(Context& context);

} // namespace rumo::sys
