/*
 * Converts a meminfo reading and the memory held by zram devices into page counts.
 * hostStatistics64 goes through readMemInfo, so it joins an open scope's reading, while the zram
 * figures are read again on each call.
 */
#include "Platform/VmStat/VmStatistics.h"

#include <charconv>
#include <string_view>
#include <unistd.h>

namespace rumo::sys {

VmStatistics64 vmStatistics(const MemInfo& info, std::uint64_t zramBytes, std::uint64_t pageSize) {
    // Rounds down to whole pages: 6 kB with 4096-byte pages gives 1. The page size must not be
    // zero.
    auto pages = [pageSize](std::uint64_t kB) { return kB * 1024 / pageSize; };
    VmStatistics64 stats;
    stats.free_count = pages(info.memFree);
    stats.active_count = pages(info.active);
    stats.inactive_count = pages(info.inactive);
    // Summed in kB before the division, so rounding happens once: three parts of 2 kB make one
    // page, but none separately.
    stats.wire_count =
        pages(info.unevictable + info.sUnreclaim + info.kernelStack + info.pageTables + info.percpu);
    stats.internal_page_count = pages(info.activeAnon + info.inactiveAnon);
    stats.external_page_count = pages(info.activeFile + info.inactiveFile);
    stats.purgeable_count = 0;
    // Zswap is in kB and zram in bytes, so zswap is scaled first.
    stats.compressor_page_count = (info.zswap * 1024 + zramBytes) / pageSize;
    return stats;
}

std::uint64_t zramMemoryUsed(const Root& root) {
    std::uint64_t total = 0;
    for (const auto& name : root.list("sys/block")) {
        if (!name.starts_with("zram")) {
            continue;
        }
        auto text = root.read("sys/block/" + name + "/mm_stat", 4096);
        if (!text) {
            continue;
        }
        // orig_data_size compr_data_size mem_used_total ...
        std::string_view rest = *text;
        // The first two numbers are parsed only to step past them: "8192 100 4096" adds 4096. A
        // device whose line breaks off earlier adds nothing.
        for (int field = 0; field < 3; ++field) {
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
                rest.remove_prefix(1);
            }
            std::uint64_t value = 0;
            auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
            if (ec != std::errc()) {
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(ptr - rest.data()));
            if (field == 2) {
                total += value;
            }
        }
    }
    return total;
}

std::optional<VmStatistics64> hostStatistics64(Context& context) {
    auto info = readMemInfo(context);
    if (!info) {
        return std::nullopt;
    }
    long page = ::sysconf(_SC_PAGESIZE);
    return vmStatistics(*info, zramMemoryUsed(context.root()),
                        page > 0 ? static_cast<std::uint64_t>(page) : 4096);
}

} // namespace rumo::sys
