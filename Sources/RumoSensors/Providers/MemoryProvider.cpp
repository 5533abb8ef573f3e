/*
 * Computes memory in use from page counts, then adds swap and the pressure level. Without the page
 * statistics or the total there is no sample; missing swap figures stay 0 and an unknown pressure
 * level becomes a reason inside the sample. The arithmetic saturates instead of wrapping, so
 * absurd counts end at the cap of total memory.
 */
#include "RumoSensors/Providers/MemoryProvider.h"

#include "Platform/SysContext.h"
#include "Platform/Sysctl/Sysctl.h"
#include "Platform/VmStat/MemInfo.h"
#include "Platform/VmStat/VmStatistics.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unistd.h>

namespace rumo {

namespace {

// For example, 2^52 pages of 4096 bytes make 2^64, one more than fits, and give the maximum.
std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<std::uint64_t>::max() : product;
}

std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::uint64_t>::max() : sum;
}

} // namespace

Reading<MemorySample> MemoryProvider::sample() const {
    auto& context = sys::SysContext::current();
    sys::MemInfoScope scope(context); // one meminfo reading for the statistics, the total and the swap
    auto stats = sys::hostStatistics64(context);
    if (!stats) {
        return Reading<MemorySample>::unavailable("host_statistics64 failed");
    }
    auto total = sys::sysctlValue<std::uint64_t>(context, "hw.memsize");
    if (!total) {
        return Reading<MemorySample>::unavailable("hw.memsize failed");
    }
    long pageSize = ::sysconf(_SC_PAGESIZE);
    std::uint64_t page = pageSize > 0 ? static_cast<std::uint64_t>(pageSize) : 4096;
    std::uint64_t compressed = saturatingProduct(stats->compressor_page_count, page);
    // Purgeable pages beyond the anonymous and wired ones would make used negative: it is then 0.
    std::uint64_t held = saturatingSum(stats->internal_page_count, stats->wire_count);
    std::uint64_t resident = held > stats->purgeable_count ? held - stats->purgeable_count : 0;
    // With 4096-byte pages, 300000 internal, 100000 wired, 50000 purgeable and 20000 compressor
    // pages give 350000 resident pages, and 370000 * 4096 = 1515520000 bytes used. The cap keeps
    // used from exceeding the total.
    std::uint64_t used = std::min(*total, saturatingSum(saturatingProduct(resident, page), compressed));

    MemorySample memory{*total, used, compressed, 0, 0, Reading<PressureLevel>::unavailable("")};
    if (auto swap = sys::sysctlValue<sys::SwapUsage>(context, "vm.swapusage")) {
        memory.swapTotal = swap->total;
        memory.swapUsed = swap->used;
    }
    // A failed read is treated as level 0 and goes through the same conversion as a reported
    // level.
    std::int32_t level =
        sys::sysctlValue<std::int32_t>(context, "kern.memorystatus_vm_pressure_level").value_or(0);
    if (auto pressure = fromRawValue<PressureLevel>(level)) {
        memory.pressure = Reading<PressureLevel>::of(*pressure);
    } else {
        memory.pressure = Reading<PressureLevel>::unavailable(
            "kern.memorystatus_vm_pressure_level returned " + std::to_string(level));
    }
    return Reading<MemorySample>::of(std::move(memory));
}

} // namespace rumo
