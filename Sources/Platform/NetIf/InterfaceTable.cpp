/*
 * Answers interface queries in the form of a routing-socket table, built from text files under the
 * context's root. Counters are parsed afresh for each table that is built, while index and
 * loopback flag come from a per-context cache refreshed when the list of names changes. A size
 * query leaves its finished table in the same cache, so the read that follows can return exactly
 * the bytes whose size was announced. Looking up a name by index tries that cache first and then
 * sysfs.
 */
#include "Platform/NetIf/InterfaceTable.h"

#include <charconv>
#include <cstring>
#include <map>

namespace rumo::sys {

namespace {

struct Known {
    std::uint32_t index = 0;
    std::int32_t flags = 0;
};

// Two independent caches share this struct: names and known go together and outlive a call, while
// pending is used up by the next call to interfaceTable.
struct NetIfCache {
    std::vector<std::string> names; // the interface set the `known` entries were read for
    std::map<std::string, Known, std::less<>> known;
    std::optional<std::string> pending; // built by a size query, for the read that follows
    std::uint64_t pendingTime = 0;
};

// A table kept from a size query serves a read this soon after it, and no later one.
constexpr std::uint64_t pendingLifetime = 100'000'000;

// Linux interface names have at most 15 bytes. The name becomes one component of a sysfs path, so
// a slash or a dot name would lead to some other directory.
bool validName(std::string_view name) {
    return !name.empty() && name.size() < 16 && name.find('/') == std::string_view::npos && name != "." &&
           name != "..";
}

// The index is required and must be in 1 to UINT32_MAX. The flags are optional: if they cannot be
// read or parsed, the entry stays with flags 0, that is, not loopback.
std::optional<Known> readKnown(const Root& root, const std::string& name) {
    auto index = root.readInteger("sys/class/net/" + name + "/ifindex");
    if (!index || *index <= 0 || *index > UINT32_MAX) {
        return std::nullopt;
    }
    Known known;
    known.index = static_cast<std::uint32_t>(*index);
    if (auto text = root.readLine("sys/class/net/" + name + "/flags")) {
        std::string_view hex = *text;
        // from_chars does not accept a 0x prefix, even in base 16.
        if (hex.starts_with("0x")) {
            hex.remove_prefix(2);
        }
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        if (ec == std::errc()) {
            // Keeps the loopback bit alone: 0x9 gives 8, 0x1003 gives 0.
            known.flags = static_cast<std::int32_t>(value) & interfaceLoopbackFlag;
        }
    }
    return known;
}

// Index and flags rarely change, so they are read again only when the set of interfaces changes.
void refreshKnown(Context& context, const std::vector<InterfaceCounters>& interfaces) {
    auto& cache = context.cache<NetIfCache>();
    bool same = cache.names.size() == interfaces.size();
    for (std::size_t i = 0; same && i < interfaces.size(); ++i) {
        // Compared position by position, so the same names in another order also count as a change
        // and cause a new read.
        same = cache.names[i] == interfaces[i].name;
    }
    if (same) {
        return;
    }
    cache.names.clear();
    cache.known.clear();
    for (const auto& interface : interfaces) {
        // Recorded even if the name is invalid or its index unreadable. names has to mirror the
        // whole list, or the comparison above would fail on every call.
        cache.names.push_back(interface.name);
        if (!validName(interface.name)) {
            continue;
        }
        if (auto known = readKnown(context.root(), interface.name)) {
            cache.known.emplace(interface.name, *known);
        }
    }
}

// Copies bytes because the position in the string need not be aligned for T. The type of the value
// decides how many bytes are written, hence the casts at the calls; the table must already reach
// past at + sizeof value.
template <class T> void put(std::string& table, std::size_t at, T value) {
    std::memcpy(table.data() + at, &value, sizeof value);
}

std::optional<std::string> buildTable(Context& context) {
    auto text = context.root().read("proc/net/dev", 1 << 20);
    if (!text) {
        return std::nullopt;
    }
    auto interfaces = parseNetDev(*text);
    // Has to run before the lookup below, which would otherwise miss interfaces that have just
    // appeared.
    refreshKnown(context, interfaces);
    const auto& known = context.cache<NetIfCache>().known;
    std::string table;
    table.reserve(interfaces.size() * interfaceMessageSize);
    for (const auto& interface : interfaces) {
        auto it = known.find(interface.name);
        if (it == known.end()) {
            continue; // went away before its index could be read
        }
        // The old size is the new message's start: 0, 160, 320 and so on. Zero filling defines the
        // bytes that no put below touches.
        std::size_t at = table.size();
        table.resize(at + interfaceMessageSize, '\0');
        put(table, at + interfaceMessage::length, static_cast<std::uint16_t>(interfaceMessageSize));
        put(table, at + interfaceMessage::version, static_cast<std::uint8_t>(1));
        put(table, at + interfaceMessage::type, interfaceInfoType);
        put(table, at + interfaceMessage::flags, it->second.flags);
        put(table, at + interfaceMessage::index, it->second.index);
        put(table, at + interfaceMessage::receivedBytes, interface.receivedBytes);
        put(table, at + interfaceMessage::sentBytes, interface.sentBytes);
    }
    return table;
}

} // namespace

std::vector<InterfaceCounters> parseNetDev(std::string_view text) {
    std::vector<InterfaceCounters> interfaces;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Names cannot hold ':', and the header lines have '|' before theirs.
        auto colon = line.find(':');
        if (colon == std::string_view::npos || line.substr(0, colon).find('|') != std::string_view::npos) {
            continue;
        }
        std::string_view name = line.substr(0, colon);
        while (!name.empty() && name.front() == ' ') {
            name.remove_prefix(1);
        }
        std::string_view rest = line.substr(colon + 1);
        // Nine numbers reach just far enough: eight receive columns, then the sent bytes. "lo: 100
        // 1 0 0 0 0 0 0 200" gives 100 received and 200 sent; columns after that are not looked
        // at.
        std::uint64_t fields[9] = {};
        bool ok = true;
        // The blanks before a number are optional, so "eth0:1234" parses as well. A missing or
        // malformed number drops the whole line.
        for (auto& field : fields) {
            while (!rest.empty() && rest.front() == ' ') {
                rest.remove_prefix(1);
            }
            auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), field);
            if (ec != std::errc()) {
                ok = false;
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(ptr - rest.data()));
        }
        if (ok && !name.empty()) {
            // receive: bytes packets errs drop fifo frame compressed multicast; transmit: bytes ...
            interfaces.push_back({std::string(name), fields[0], fields[8]});
        }
    }
    return interfaces;
}

int interfaceTable(Context& context, void* out, std::size_t* size) {
    if (!size) {
        return -1;
    }
    auto& cache = context.cache<NetIfCache>();
    std::uint64_t now = context.clock().now();
    std::optional<std::string> table;
    // The subtraction is unsigned: a clock reading earlier than pendingTime wraps to a huge age,
    // and the kept table is not used.
    if (cache.pending && now - cache.pendingTime <= pendingLifetime) {
        table = std::move(cache.pending);
    }
    // Makes the kept table single-use. The reset is also needed after the move, since a moved-from
    // optional still counts as holding a value.
    cache.pending.reset();
    if (!table) {
        table = buildTable(context);
    }
    if (!table) {
        return -1;
    }
    if (!out) {
        *size = table->size();
        cache.pending = std::move(table);
        cache.pendingTime = now;
        return 0;
    }
    // *size stays as it was, and a kept table is already gone by now, so the next call builds a
    // new one.
    if (*size < table->size()) {
        return -1;
    }
    std::memcpy(out, table->data(), table->size());
    *size = table->size();
    return 0;
}

// The cache is empty until a table has been built, and it may lack a newer interface, so a miss
// there falls through to a scan of sysfs.
std::optional<std::string> interfaceName(Context& context, std::uint32_t index) {
    for (const auto& [name, known] : context.cache<NetIfCache>().known) {
        if (known.index == index) {
            return name;
        }
    }
    const Root& root = context.root();
    for (const auto& name : root.list("sys/class/net")) {
        if (!validName(name)) {
            continue;
        }
        auto value = root.readInteger("sys/class/net/" + name + "/ifindex");
        if (value && *value == static_cast<long long>(index)) {
            return name;
        }
    }
    return std::nullopt;
}

bool interfaceHasDevice(const Root& root, std::string_view name) {
    if (!validName(name)) {
        return false;
    }
    std::string path = "sys/class/net/";
    path.append(name).append("/device");
    return root.exists(path);
}

} // namespace rumo::sys
