/*
 * Goes through the mount table line by line, peeling fields off the front of each line, and lets
 * every proc mount at /proc overwrite the verdict of the one before. The answer is therefore that
 * of the last such mount, and false when there is none.
 */
#include "Platform/Proc/ProcMounts.h"

namespace rumo::sys {

namespace {

// Shortens the caller's view as it goes. Once the line is used up it returns empty text, so a
// truncated line fails the comparisons below and is skipped.
std::string_view field(std::string_view& line) {
    auto space = line.find(' ');
    auto part = line.substr(0, space);
    line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
    return part;
}

} // namespace

bool procHidesOtherUsers(std::string_view mountinfo) {
    bool hides = false;
    // Mounts stack: the last one at /proc is the one that is seen.
    while (!mountinfo.empty()) {
        auto end = mountinfo.find('\n');
        std::string_view line = mountinfo.substr(0, end);
        mountinfo.remove_prefix(end == std::string_view::npos ? mountinfo.size() : end + 1);

        // id parent major:minor root mount-point options [optional...] - type source super-options
        for (int i = 0; i < 4; ++i) {
            field(line);
        }
        if (field(line) != "/proc") {
            continue;
        }
        // The number of optional fields varies, so the separator is searched for instead of
        // counted to.
        auto dash = line.find(" - ");
        if (dash == std::string_view::npos) {
            continue;
        }
        line.remove_prefix(dash + 3);
        if (field(line) != "proc") {
            continue;
        }
        field(line); // source
        // A later mount without hidepid must clear what an earlier one set.
        hides = false;
        for (std::string_view options = line; !options.empty();) {
            auto comma = options.find(',');
            auto option = options.substr(0, comma);
            options.remove_prefix(comma == std::string_view::npos ? options.size() : comma + 1);
            if (option.starts_with("hidepid=")) {
                auto value = option.substr(8);
                hides = value != "0" && value != "off";
            }
        }
    }
    return hides;
}

} // namespace rumo::sys
