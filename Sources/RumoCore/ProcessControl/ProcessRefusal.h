#pragma once
// Why ending a process was refused, or failed.

namespace rumo {

enum class ProcessRefusal {
    protectedProcess, // pid 0 or 1, or this app itself
    otherUser,        // another user's process
    gone,             // it exited, or its facts cannot be read
    replaced,         // its pid now names another process (or no matching running application)
    noMainProcess,    // an app row of several processes, none of them a running application
    failed,           // the system did not take the request
};

} // namespace rumo
