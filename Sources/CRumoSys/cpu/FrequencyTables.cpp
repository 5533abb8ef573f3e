/*
 * Turns raw registry properties into numbers: tables of MHz, the index held in a table's name, and
 * single integers. Byte strings are decoded through le32, so the result does not depend on the
 * host's byte order. Input that does not fit gives 0 or -1, which callers must check before using
 * a value.
 */
#include "CRumoSys/cpu/FrequencyTables.h"

#include <climits>
#include <cstring>
#include <string_view>

namespace rumo::crumo {

std::uint32_t le32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    // Unsigned bytes keep a char above 0x7f from sign-extending over the upper bits. The bytes 00
    // e1 f5 05 give 0x05f5e100, which is 100,000,000.
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

int frequencies_from(const sys::RegistryValue* value, double out[maxFrequencies]) {
    if (!value) {
        return 0;
    }
    auto bytes = value->bytes();
    if (!bytes || bytes->size() < 8) {
        return 0;
    }
    std::uint32_t raw[maxFrequencies];
    int count = 0;
    std::uint32_t largest = 0;
    for (std::size_t at = 0; at + 8 <= bytes->size() && count < maxFrequencies; at += 8) {
        std::uint32_t v = le32(bytes->data() + at);
        if (v != 0) {
            raw[count++] = v;
            largest = v > largest ? v : largest;
        }
    }
    // The largest value settles one unit for the whole table: 3,504,000,000 is taken as Hz and
    // 3,504,000 as kHz, both 3,504 MHz.
    const double divisor = largest > 100'000'000u ? 1'000'000.0 : 1'000.0;
    for (int i = 0; i < count; ++i) {
        double mhz = raw[i] / divisor;
        if (mhz < 100 || mhz > 10'000) {
            // Earlier entries are already in `out` by now, so only the returned count tells
            // whether its contents hold.
            return 0;
        }
        out[i] = mhz;
    }
    return count;
}

int read_frequencies(const sys::Registry& registry, sys::Registry::Entry entry, const char* name,
                     double out[maxFrequencies]) {
    return frequencies_from(registry.property(entry, name), out);
}

int sram_table_index(const char* name) {
    static constexpr std::string_view head = "voltage-states";
    static constexpr std::string_view tail = "-sram";
    if (!name) {
        return -1;
    }
    std::string_view text(name);
    // Being longer than head and tail together (19 characters) leaves at least one character for
    // N.
    if (text.size() <= head.size() + tail.size() || text.substr(0, head.size()) != head ||
        text.substr(text.size() - tail.size()) != tail) {
        return -1;
    }
    std::string_view digits = text.substr(head.size(), text.size() - head.size() - tail.size());
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return -1;
        }
        // Tested before multiplying, since signed overflow is undefined: after 214748364 a 7 still
        // fits, an 8 does not.
        if (value > (INT_MAX - (c - '0')) / 10) {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

bool is_idle_state(const char* name) {
    return name && (std::strcmp(name, "IDLE") == 0 || std::strcmp(name, "DOWN") == 0 ||
                    std::strcmp(name, "OFF") == 0);
}

long integer_property(const sys::Registry& registry, sys::Registry::Entry entry, const char* name) {
    const auto* value = registry.property(entry, name);
    if (!value) {
        return -1;
    }
    if (auto n = value->integer()) {
        return static_cast<long>(*n);
    }
    if (auto bytes = value->bytes(); bytes && bytes->size() >= 4) {
        return static_cast<long>(le32(bytes->data()));
    }
    return -1;
}

} // namespace rumo::crumo
