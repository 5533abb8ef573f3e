#pragma once
// The kernel's named values (sysctlbyname) and the numbered interface table (sysctl with a name vector),
// answered from Linux sources:
//   "hw.memsize"                           u64, the installed memory in bytes (InstalledMemory.h)
//   "vm.swapusage"                         SwapUsage, SwapTotal and SwapTotal - SwapFree
//   "kern.memorystatus_vm_pressure_level"  i32, from proc/pressure/memory (Pressure.h)
//   { ctlNet, pfRoute, 0, 0, netRtIfList2, 0 }  the interface table (NetIf/InterfaceTable.h)
// Every other name fails, as "hw.nperflevels" and the perflevel names do on Linux. A fixture tree may set
// names in rumo/sysctl, one "name=value" line each (an integer, a text, "total available used" for
// vm.swapusage, or nothing to make the name fail); these lines win over the Linux sources.

#include "Platform/Context/Context.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rumo::sys {

struct SwapUsage {
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    std::uint64_t used = 0;
    std::uint32_t pageSize = 0;
    std::uint32_t encrypted = 0;
};

inline constexpr int ctlNet = 4;
inline constexpr int pfRoute = 17;
inline constexpr int netRtIfList2 = 6;

// With `out` null, stores the value's size in *size. Otherwise copies the value when it fits in *size
// bytes and stores its size. 0, or -1 for an unknown name, an unreadable source or too small a buffer.
int sysctlByName(Context& context, std::string_view name, void* out, std::size_t* size);
int sysctlByMib(Context& context, const int* mib, unsigned count, void* out, std::size_t* size);

// A fixed-size value, or nothing when the read fails or the value has another size.
template <class T> std::optional<T> sysctlValue(Context& context, std::string_view name) {
    T value{};
    std::size_t size = sizeof value;
    if (sysctlByName(context, name, &value, &size) != 0 || size != sizeof value) {
        return std::nullopt;
    }
    return value;
}

} // namespace rumo::sys
