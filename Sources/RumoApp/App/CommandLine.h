#pragma once
// What the command line asks for, read before anything needs a display: the usage or the version (printed,
// exit 0), a start, or a refusal of an argument Rumo does not know (one line on stderr, exit 2). Rumo has
// no arguments of its own beyond those two; Qt's own options (-platform, -display, -style, ...) pass
// through to Qt, with one dash or two as Qt takes them.

#include <string>
#include <vector>

namespace rumo::app {

struct CommandLine {
    enum class Action { start, usage, version, refuse };
    Action action = Action::start;
    std::string refusal; // for refuse: what was wrong, without a newline
    bool operator==(const CommandLine&) const = default;
};

// The arguments after the program's name; the first that decides, decides.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

// The usage text, and "rumo VERSION" with the project's version; each ends in a newline.
std::string usageText();
std::string versionText();

} // namespace rumo::app
