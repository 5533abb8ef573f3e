#pragma once
// The small part of the Desktop Entry format an autostart entry needs: the keys of its
// "[Desktop Entry]" group, and the Exec key's quoting of the program.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rumo::sys {

// The "[Desktop Entry]" group's keys and raw values; nothing when the text has no such group.
std::optional<std::map<std::string, std::string>> desktopEntryKeys(std::string_view text);

// An Exec value that runs `program` with no arguments, quoted and escaped as the format requires.
std::string execValue(std::string_view program);
// The program an Exec value runs (its first argument, unquoted); nothing when the value is malformed.
std::optional<std::string> execProgram(std::string_view value);
// Why launchers could not be relied on to run `program` from an Exec value, or nothing when they can: a
// '%' is written "%%", which some launchers hand on as it stands, and a value that is not UTF-8 makes them
// refuse the line.
std::optional<std::string> execProblem(std::string_view program);

} // namespace rumo::sys
