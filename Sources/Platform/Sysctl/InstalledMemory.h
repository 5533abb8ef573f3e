#pragma once
// The installed memory behind "hw.memsize": the kernel's memory blocks in sys/devices/system/memory,
// block_size_bytes (hexadecimal) times the blocks that are online (memoryN/online is 1, or on kernels
// without that file memoryN/state is "online"). MemTotal leaves out what the firmware and the kernel keep
// for themselves, so it is seldom a whole number of gigabytes (23.5 on a 24 GB machine); the blocks are.
// Without the folder (a kernel without memory hot-plug), or when the blocks hold less than MemTotal, the
// answer is MemTotal itself.

#include "Platform/Context/Context.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace rumo::sys {

// The hexadecimal block size, trimmed; nothing for an empty, malformed or zero text.
std::optional<std::uint64_t> parseBlockSize(std::string_view text);

// Block size times online blocks; nothing without a block size or an online block, or on overflow.
std::optional<std::uint64_t> onlineBlockBytes(const Root& root);

// The installed memory for a MemTotal in bytes. The blocks are counted again only when MemTotal changes
// (a block going on or off line changes it), so a memory sample does not walk the folder every time.
std::uint64_t installedMemory(Context& context, std::uint64_t memTotalBytes);

} // namespace rumo::sys
