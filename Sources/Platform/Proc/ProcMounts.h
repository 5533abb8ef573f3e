#pragma once
// How /proc is mounted, as far as it decides whose processes can be read.

#include <string_view>

namespace rumo::sys {

// True when the mount table (the text of /proc/self/mountinfo) mounts /proc with hidepid set, so that
// other users' processes are hidden or unreadable without CAP_SYS_PTRACE.
bool procHidesOtherUsers(std::string_view mountinfo);

} // namespace rumo::sys
