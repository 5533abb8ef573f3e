/*
 * Splits core channel names into a prefix, a kind letter and a number, and orders names by those
 * parts. "DIE_0_PCPU3" has prefix "DIE_0_", kind P and index 3. Comparing numbers puts PCPU2
 * before PCPU10, which plain text order would reverse.
 */
#include "rumo_cpu.h"

#include <cstring>

namespace {

// The part after the last '_' (the whole name without one); sets `prefixLength` to what precedes it.
const char* corePart(const char* name, std::size_t& prefixLength) {
    const char* underscore = std::strrchr(name, '_');
    prefixLength = underscore ? static_cast<std::size_t>(underscore - name) + 1 : 0;
    return name + prefixLength;
}

} // namespace

extern "C" int rumo_core_channel_parse(const char* name, char* kind, int32_t* index) noexcept {
    if (!name) {
        return 0;
    }
    std::size_t prefix = 0;
    const char* p = corePart(name, prefix);
    if (p[0] < 'A' || p[0] > 'Z' || std::strncmp(p + 1, "CPU", 3) != 0) {
        return 0;
    }
    const char* digits = p + 4;
    int32_t number = 0;
    int count = 0;
    while (digits[count] >= '0' && digits[count] <= '9') {
        // A seventh digit is refused, so the number stays at or below 999999 and cannot overflow
        // int32_t.
        if (count == 6) {
            return 0;
        }
        number = number * 10 + (digits[count] - '0');
        ++count;
    }
    if (count == 0 || digits[count] != '\0') {
        return 0;
    }
    // The outputs are written only once the whole name has parsed; either pointer may be null.
    if (kind) {
        *kind = p[0];
    }
    if (index) {
        *index = number;
    }
    return 1;
}

extern "C" int rumo_core_channel_compare(const char* a, const char* b) noexcept {
    if (!a || !b) {
        // Null sorts before any name, and two nulls are equal.
        return a == b ? 0 : (a ? 1 : -1);
    }
    char ka = 0, kb = 0;
    int32_t ia = 0, ib = 0;
    if (rumo_core_channel_parse(a, &ka, &ia) && rumo_core_channel_parse(b, &kb, &ib)) {
        std::size_t pa = 0, pb = 0;
        corePart(a, pa);
        corePart(b, pb);
        if (int c = std::strncmp(a, b, pa < pb ? pa : pb); c != 0) {
            return c;
        }
        if (pa != pb) {
            return pa < pb ? -1 : 1;
        }
        if (ka != kb) {
            return ka < kb ? -1 : 1;
        }
        if (ia != ib) {
            return ia < ib ? -1 : 1;
        }
    }
    // Also breaks ties between names whose parts are equal, such as PCPU1 and PCPU01, so that only
    // identical names compare as 0.
    return std::strcmp(a, b);
}
