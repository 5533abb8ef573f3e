/*
 * Looks up the product name in the device tree and returns it as well-formed UTF-8, or nothing if
 * the entry, the property or its text is missing.
 */
#include "RumoSensors/Providers/ProductName.h"

#include "Platform/Registry/Registry.h"
#include "Platform/SysContext.h"

#include <string_view>

namespace rumo::ProductName {

namespace {

// UTF-8 with every ill-formed sequence (its longest valid prefix, or a single byte) replaced by U+FFFD.
std::string decodedUtf8(std::string_view bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t i = 0;
    while (i < bytes.size()) {
        unsigned char lead = byte(i);
        if (lead < 0x80) {
            text.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        int more = 0;
        // Range allowed for the second byte. The narrower limits below rule out overlong forms
        // (E0, F0), surrogates (ED) and code points above U+10FFFF (F4).
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            // A stray continuation byte, or a lead that cannot start a sequence, is replaced by
            // itself.
            text.append(replacement);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        bool whole = true;
        for (int k = 0; k < more; ++k, ++end) {
            if (end >= bytes.size() || byte(end) < low || byte(end) > high) {
                whole = false;
                break;
            }
            // Later bytes have the full continuation range again.
            low = 0x80;
            high = 0xBF;
        }
        if (whole) {
            text.append(bytes.substr(i, end - i));
        } else {
            text.append(replacement);
        }
        // After a failure, end is the byte that did not fit, and it is examined again as a lead:
        // E2 82 41 gives one replacement, then the letter A.
        i = end;
    }
    return text;
}

} // namespace

std::optional<std::string> read() {
    auto registry = sys::SysContext::current().registry();
    auto entry = registry->fromPath("IODeviceTree:/product");
    if (!entry) {
        return std::nullopt;
    }
    const auto* property = registry->property(*entry, "product-name");
    auto bytes = property ? property->bytes() : std::nullopt;
    if (!bytes) {
        return std::nullopt;
    }
    // The name stops at the first zero byte; without one, find returns npos and substr keeps
    // everything.
    auto name = decodedUtf8(bytes->substr(0, bytes->find('\0')));
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

} // namespace rumo::ProductName
