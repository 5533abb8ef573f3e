/*
 * Turns a name into the raw bytes of its value and copies them to the caller's buffer. valueOf
 * looks in the fixture overrides first and then in the Linux sources, and both produce the same
 * byte form. The numbered form accepts one exact vector and passes it on to the interface table.
 */
#include "Platform/Sysctl/Sysctl.h"

#include "Platform/NetIf/InterfaceTable.h"
#include "Platform/Sysctl/InstalledMemory.h"
#include "Platform/Sysctl/Pressure.h"
#include "Platform/VmStat/MemInfo.h"

#include <charconv>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

namespace rumo::sys {

namespace {

struct Overrides {
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> values;
};

template <class T> std::string bytesOf(const T& value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// The whole text must be a number; "12 MB" is no integer and ends up as a text value.
std::optional<long long> integerOf(std::string_view text) {
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::uint32_t pageSize() {
    long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::uint32_t>(page) : 4096;
}

SwapUsage swapUsage(std::uint64_t total, std::uint64_t available) {
    SwapUsage usage;
    usage.total = total;
    // Capped at the total so that the subtraction cannot wrap: total 100 with available 120 gives
    // used 0.
    usage.available = available < total ? available : total;
    usage.used = total - usage.available;
    usage.pageSize = pageSize();
    return usage;
}

// An override line's value in the form the name is read in.
std::optional<std::string> overrideValue(std::string_view name, std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (name == "vm.swapusage") {
        std::uint64_t parts[3] = {};
        const char* at = text.data();
        const char* end = text.data() + text.size();
        for (auto& part : parts) {
            while (at < end && *at == ' ') {
                ++at;
            }
            auto [ptr, ec] = std::from_chars(at, end, part);
            // All three numbers are required; with fewer the name fails.
            if (ec != std::errc()) {
                return std::nullopt;
            }
            at = ptr;
        }
        SwapUsage usage = swapUsage(parts[0], parts[1]);
        // The fixture's own third number replaces the computed one: "100 60 30" reports used 30,
        // not 40.
        usage.used = parts[2];
        return bytesOf(usage);
    }
    if (auto value = integerOf(text)) {
        // Kept at 8 bytes even for small values, since sysctlValue refuses a value whose size
        // differs from the requested type.
        if (name == "hw.memsize") {
            return bytesOf(static_cast<std::uint64_t>(*value));
        }
        // The width follows the value: 4 goes out as 4 bytes, 3000000000 as 8.
        if (*value >= INT32_MIN && *value <= INT32_MAX) {
            return bytesOf(static_cast<std::int32_t>(*value));
        }
        return bytesOf(static_cast<std::int64_t>(*value));
    }
    std::string textValue(text);
    // Texts carry their terminating zero, which counts in the reported size.
    textValue.push_back('\0');
    return textValue;
}

const Overrides& overrides(Context& context) {
    auto& cached = context.cache<Overrides>();
    if (cached.loaded) {
        return cached;
    }
    // Set before the read, so a missing file is remembered as well and not looked for on every
    // call.
    cached.loaded = true;
    auto text = context.root().read("rumo/sysctl", 64 * 1024);
    std::string_view rest = text ? std::string_view(*text) : std::string_view();
    while (!rest.empty()) {
        auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        auto equals = line.find('=');
        if (equals == std::string_view::npos || line.starts_with('#')) {
            continue;
        }
        // emplace keeps the first line when a name is repeated. Nothing is trimmed, so a space
        // before '=' becomes part of the name.
        cached.values.emplace(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    return cached;
}

std::optional<std::string> valueOf(Context& context, std::string_view name) {
    const auto& set = overrides(context).values;
    if (auto it = set.find(name); it != set.end()) {
        // Returned even when empty: an override that cannot be converted makes the name fail and
        // does not fall back to Linux.
        return overrideValue(name, it->second);
    }
    if (name == "hw.memsize") {
        auto info = readMemInfo(context);
        // MemInfo counts in kB, the caller expects bytes.
        return info ? std::optional(bytesOf(installedMemory(context, info->memTotal * 1024))) : std::nullopt;
    }
    if (name == "vm.swapusage") {
        auto info = readMemInfo(context);
        return info ? std::optional(bytesOf(swapUsage(info->swapTotal * 1024, info->swapFree * 1024)))
                    : std::nullopt;
    }
    if (name == "kern.memorystatus_vm_pressure_level") {
        auto level = memoryPressureLevel(context.root());
        return level ? std::optional(bytesOf(*level)) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

int sysctlByName(Context& context, std::string_view name, void* out, std::size_t* size) {
    if (!size) {
        return -1;
    }
    auto value = valueOf(context, name);
    if (!value) {
        return -1;
    }
    if (out) {
        // On a short buffer neither the buffer nor *size is changed.
        if (*size < value->size()) {
            return -1;
        }
        std::memcpy(out, value->data(), value->size());
    }
    *size = value->size();
    return 0;
}

int sysctlByMib(Context& context, const int* mib, unsigned count, void* out, std::size_t* size) {
    static constexpr int interfaceList[] = {ctlNet, pfRoute, 0, 0, netRtIfList2, 0};
    // The count is checked before the comparison, which reads all six numbers.
    if (!mib || !size || count != 6 || std::memcmp(mib, interfaceList, sizeof interfaceList) != 0) {
        return -1;
    }
    return interfaceTable(context, out, size);
}

} // namespace rumo::sys
