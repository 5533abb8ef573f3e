/*
 * Walks the text once, a line at a time, carrying two flags: whether the current line lies in the
 * wanted group, and whether that group has appeared at all.
 */
#include "RumoCore/DesktopEntry/DesktopEntryGroup.h"

namespace rumo {

namespace {

std::string_view trimmed(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

std::optional<std::vector<DesktopEntryLine>> desktopEntryGroup(std::string_view text,
                                                               std::string_view blanks) {
    std::vector<DesktopEntryLine> lines;
    bool inGroup = false;
    bool found = false;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end), blanks);
        // The last line may lack a line break; npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Any other header ends the group; a second matching one resumes it.
            inGroup = line == "[Desktop Entry]";
            found = found || inGroup;
            continue;
        }
        // Only the first '=' splits, so "Exec=a=b" gives "Exec" and "a=b".
        auto equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) {
            continue;
        }
        lines.push_back({std::string(trimmed(line.substr(0, equals), blanks)),
                         std::string(trimmed(line.substr(equals + 1), blanks))});
    }
    // A group without key lines still yields an empty list, not none.
    if (!found) {
        return std::nullopt;
    }
    return lines;
}

} // namespace rumo
