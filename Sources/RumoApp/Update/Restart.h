#pragma once
// The restart after an update: a detached /bin/sh that waits for this process to end, then starts the
// bundle's rumo. The wait is bounded (a zombie, or a pid taken over by another process, answers kill -0
// for ever), and the new copy starts after it either way: if the old one still runs, the new one finds
// the bus name taken, says show and leaves.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace rumo::app {

struct Restart {
    Restart() = delete;

    // $0 is the pid to wait for, $1 the bundle; 100 rounds of 0.1 s at most.
    static constexpr std::string_view script =
        "i=0; while [ \"$i\" -lt 100 ] && /bin/kill -0 \"$0\" 2>/dev/null; do /bin/sleep 0.1; i=$((i+1)); "
        "done; exec \"$1/Contents/Linux/rumo\"";

    // Starts `shell` -c script pid bundle in a session of its own, with no terminal and its standard
    // streams on /dev/null. None when it started, else the platform's words.
    static std::optional<std::string> start(const std::string& shell, pid_t pid,
                                            const std::filesystem::path& bundle);
};

} // namespace rumo::app
