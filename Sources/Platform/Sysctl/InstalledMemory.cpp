/*
 * Multiplies the block size by the number of online blocks and falls back to MemTotal when that
 * product is missing or smaller. The count is cached in the context beside the MemTotal it was
 * made at. A count that failed is cached too, and is tried again only after MemTotal changes.
 */
#include "Platform/Sysctl/InstalledMemory.h"

#include <charconv>
#include <string>

namespace rumo::sys {

namespace {

constexpr std::string_view folder = "sys/devices/system/memory";

struct Counted {
    std::optional<std::uint64_t> memTotal; // the MemTotal the blocks were counted at
    std::optional<std::uint64_t> blocks;
};

bool isBlock(std::string_view name) {
    constexpr std::string_view prefix = "memory";
    // "memory12" passes; "memory" alone or a name with a non-digit after the prefix does not.
    return name.size() > prefix.size() && name.starts_with(prefix) &&
           name.find_first_not_of("0123456789", prefix.size()) == std::string_view::npos;
}

bool isOnline(const Root& root, const std::string& block) {
    if (auto online = root.readInteger(block + "/online")) {
        return *online == 1;
    }
    return root.readLine(block + "/state") == "online";
}

} // namespace

std::optional<std::uint64_t> parseBlockSize(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    std::uint64_t size = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size, 16);
    // The whole text must be consumed: "8000000" gives 134217728, while "0x80" stops at the 'x'
    // and is refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || size == 0) {
        return std::nullopt;
    }
    return size;
}

std::optional<std::uint64_t> onlineBlockBytes(const Root& root) {
    auto text = root.read(std::string(folder) + "/block_size_bytes", 64);
    auto size = text ? parseBlockSize(*text) : std::nullopt;
    if (!size) {
        return std::nullopt;
    }
    std::uint64_t online = 0;
    for (const std::string& name : root.list(folder)) {
        if (isBlock(name) && isOnline(root, std::string(folder) + "/" + name)) {
            ++online;
        }
    }
    std::uint64_t bytes = 0;
    // For example, 192 online blocks of 0x8000000 bytes give 25769803776, which is 24 GB.
    if (online == 0 || __builtin_mul_overflow(*size, online, &bytes)) {
        return std::nullopt;
    }
    return bytes;
}

std::uint64_t installedMemory(Context& context, std::uint64_t memTotalBytes) {
    auto& counted = context.cache<Counted>();
    // An empty optional equals no number, so the first call counts.
    if (counted.memTotal != memTotalBytes) {
        counted.memTotal = memTotalBytes;
        counted.blocks = onlineBlockBytes(context.root());
    }
    return counted.blocks && *counted.blocks >= memTotalBytes ? *counted.blocks : memTotalBytes;
}

} // namespace rumo::sys
