#pragma once
// Small text scanning shared by the sysfs, procfs and fixture readers.

#include <string_view>

namespace rumo::sys {

inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The next line of `rest` without its newline; `rest` moves past it.
inline std::string_view takeLine(std::string_view& rest) {
    auto newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    return line;
}

} // namespace rumo::sys
