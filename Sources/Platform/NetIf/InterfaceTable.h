#pragma once
// The routing socket's interface table (one 160-byte RTM_IFINFO2 message per interface), answered from
// proc/net/dev, whose byte counters are 64-bit, and sys/class/net/NAME/{ifindex,flags}.
// Message layout, native byte order: u16 length @0, u8 version @2, u8 type @3, i32 flags @8,
// u32 index @12 (the whole Linux ifindex, which can pass 65535), u64 received bytes @96, u64 sent @104.
// The flags word carries IFF_LOOPBACK only, read once per interface; the table is read for that bit.

#include "Platform/Context/Context.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo::sys {

inline constexpr std::size_t interfaceMessageSize = 160;
inline constexpr std::uint8_t interfaceInfoType = 18;
inline constexpr std::int32_t interfaceLoopbackFlag = 8;

namespace interfaceMessage {
inline constexpr std::size_t length = 0;
inline constexpr std::size_t version = 2;
inline constexpr std::size_t type = 3;
inline constexpr std::size_t flags = 8;
inline constexpr std::size_t index = 12;
inline constexpr std::size_t receivedBytes = 96;
inline constexpr std::size_t sentBytes = 104;
} // namespace interfaceMessage

struct InterfaceCounters {
    std::string name;
    std::uint64_t receivedBytes = 0;
    std::uint64_t sentBytes = 0;

    bool operator==(const InterfaceCounters&) const = default;
};

// The interfaces of proc/net/dev in file order; lines that do not parse are skipped.
std::vector<InterfaceCounters> parseNetDev(std::string_view text);

// The table, in the manner of sysctl: with `out` null, its size goes to *size (and the table just built
// is kept for the read that follows). Otherwise it is copied when it fits in *size bytes, and its length
// stored. 0, or -1 when proc/net/dev cannot be read or the buffer is too small.
int interfaceTable(Context& context, void* out, std::size_t* size);

// if_indextoname: the interface's name, or nothing for an index no interface has.
std::optional<std::string> interfaceName(Context& context, std::uint32_t index);

// Whether the interface sits on a device (a NIC, Wi-Fi, USB or virtio adapter): sys/class/net/NAME/device
// exists. Loopback, bridges, veth, tunnels, WireGuard, ifb and VLANs have none.
bool interfaceHasDevice(const Root& root, std::string_view name);

} // namespace rumo::sys
