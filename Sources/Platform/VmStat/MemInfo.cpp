/*
 * Parses meminfo text through a table of names and lets nested scopes share one reading. The
 * scopes only count their depth in the context's cache; the first readMemInfo under an open scope
 * does the read and stores it. Without a scope each call reads the file again and stores nothing.
 */
#include "Platform/VmStat/MemInfo.h"

#include <array>
#include <charconv>

namespace rumo::sys {

namespace {

// `read` tells a failed reading from one not made yet, which an empty `info` alone could not.
struct Held {
    int depth = 0;
    bool read = false;
    std::optional<MemInfo> info;
};

using Field = std::uint64_t MemInfo::*;

// Names are compared whole, so "Active" does not catch the "Active(anon)" line.
constexpr std::array<std::pair<std::string_view, Field>, 16> fields{{
    {"MemTotal", &MemInfo::memTotal},
    {"MemFree", &MemInfo::memFree},
    {"Active", &MemInfo::active},
    {"Inactive", &MemInfo::inactive},
    {"Active(anon)", &MemInfo::activeAnon},
    {"Inactive(anon)", &MemInfo::inactiveAnon},
    {"Active(file)", &MemInfo::activeFile},
    {"Inactive(file)", &MemInfo::inactiveFile},
    {"Unevictable", &MemInfo::unevictable},
    {"SUnreclaim", &MemInfo::sUnreclaim},
    {"KernelStack", &MemInfo::kernelStack},
    {"PageTables", &MemInfo::pageTables},
    {"Percpu", &MemInfo::percpu},
    {"SwapTotal", &MemInfo::swapTotal},
    {"SwapFree", &MemInfo::swapFree},
    {"Zswap", &MemInfo::zswap},
}};

} // namespace

std::optional<MemInfo> parseMemInfo(std::string_view text) {
    MemInfo info;
    bool total = false;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        std::string_view key = line.substr(0, colon);
        std::string_view rest = line.substr(colon + 1);
        while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
        for (const auto& [name, field] : fields) {
            if (name != key) {
                continue;
            }
            std::uint64_t value = 0;
            auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
            // Parsing stops at the space before "kB". A value that is no number leaves the field
            // as it was.
            if (ec == std::errc()) {
                info.*field = value;
                // Only a MemTotal that parsed counts, so a line with a broken number still gives
                // nothing.
                total = total || field == &MemInfo::memTotal;
            }
            break;
        }
    }
    if (!total) {
        return std::nullopt;
    }
    return info;
}

std::optional<MemInfo> readMemInfo(Context& context) {
    auto& held = context.cache<Held>();
    // A failed reading is shared too: later readers in the scope get nothing without trying again.
    if (held.depth > 0 && held.read) {
        return held.info;
    }
    std::optional<MemInfo> info;
    if (auto text = context.root().read("proc/meminfo", 64 * 1024)) {
        info = parseMemInfo(*text);
    }
    if (held.depth > 0) {
        held.read = true;
        held.info = info;
    }
    return info;
}

MemInfoScope::MemInfoScope(Context& context)
    : context_(context) {
    ++context_.cache<Held>().depth;
}

MemInfoScope::~MemInfoScope() {
    auto& held = context_.cache<Held>();
    // Only the outermost scope drops the reading; an inner one that ends leaves it to those still
    // open. The context must outlive its scopes, as this uses its cache.
    if (--held.depth == 0) {
        held.read = false;
        held.info.reset();
    }
}

} // namespace rumo::sys
