#pragma once
// The key lines of a desktop entry's "[Desktop Entry]" group, as the file has them. Callers choose what
// a repeated key means and which escapes a value's key takes, so the reader keeps every line and leaves
// values as written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo {

struct DesktopEntryLine {
    std::string key;   // a localised key keeps its "[locale]": "Name[de]"
    std::string value; // escapes and quotes as written
};

// Every "key=value" line inside a "[Desktop Entry]" group, in file order, repeats included; each line, key
// and value trimmed of the `blanks`. Comment lines, other groups and lines without '=' give nothing. None
// when the text has no such group.
std::optional<std::vector<DesktopEntryLine>> desktopEntryGroup(std::string_view text,
                                                               std::string_view blanks = " \t\r");

} // namespace rumo
