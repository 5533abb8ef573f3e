// rumo-helper: answers each line on standard input with one batch of process usage on standard output.
// It may be installed set-user-ID root, so it trusts nothing it is given: no argument, no environment,
// no input beyond line feeds, and it gives up its privilege before it reads anything.

#include "Platform/Clock.h"
#include "Platform/Proc/ProcessTable.h"
#include "rumo-helper/Batcher.h"
#include "rumo-helper/Privilege.h"
#include "rumo-helper/Serve.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>

namespace {

std::uint64_t now() {
    return rumo::sys::MonotonicClock::shared().now();
}

} // namespace

int main() {
    if (!rumo::helper::ensureStandardDescriptors()) {
        return 1;
    }
    ::clearenv();
    if (!rumo::helper::dropPrivilege()) {
        return 1;
    }
    // A reader that went away shows as a write error, which ends the helper.
    ::signal(SIGPIPE, SIG_IGN);

    rumo::sys::ProcDirectory table(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!table.valid()) {
        return 1;
    }
    rumo::helper::Batcher batcher(table);
    return rumo::helper::serve(0, 1, batcher, now);
}
