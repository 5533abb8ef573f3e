/*
 * Takes avg10 from the "some" and "full" lines of the pressure file and maps the pair to a level.
 * A failed read or parse gives nothing, so it is not mistaken for the normal level.
 */
#include "Platform/Sysctl/Pressure.h"

#include <charconv>

namespace rumo::sys {

namespace {

std::optional<double> avg10(std::string_view line) {
    auto at = line.find("avg10=");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // Skips the 6 characters of "avg10="; the number then ends at the next space, so "avg10=1.50
    // avg60=0.80" gives 1.5.
    line.remove_prefix(at + 6);
    double value = 0;
    auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<PressureStall> parsePressureStall(std::string_view text) {
    std::optional<double> some;
    std::optional<double> full;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline has no end position, so the rest is dropped whole and the
        // loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.starts_with("some ")) {
            some = avg10(line);
        } else if (line.starts_with("full ")) {
            full = avg10(line);
        }
    }
    if (!some) {
        return std::nullopt;
    }
    return PressureStall{*some, full.value_or(0)};
}

std::int32_t pressureLevel(const PressureStall& stall) {
    // The critical test goes first because its values also pass the warning test: some 60 must
    // give 4, not 2.
    if (stall.fullAvg10 >= 10 || stall.someAvg10 >= 50) {
        return 4;
    }
    if (stall.someAvg10 >= 10 || stall.fullAvg10 >= 2) {
        return 2;
    }
    return 1;
}

std::optional<std::int32_t> memoryPressureLevel(const Root& root) {
    auto text = root.read("proc/pressure/memory", 4096);
    if (!text) {
        return std::nullopt;
    }
    auto stall = parsePressureStall(*text);
    if (!stall) {
        return std::nullopt;
    }
    return pressureLevel(*stall);
}

} // namespace rumo::sys
