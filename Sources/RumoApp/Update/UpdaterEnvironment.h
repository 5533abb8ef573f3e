#pragma once
// What the updater needs from the application around it, in one place so tests can supply their own: the
// running bundle, the user defaults, the clock, how to quit, whom the restart waits for, the maker's code
// requirement, the tools, and where addresses are fetched from.

#include "RumoApp/Update/ArchiveAudit.h"
#include "RumoApp/Update/UpdateNetwork.h"

#include <QSettings>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace rumo::app {

struct UpdaterEnvironment {
    // The running copy's bundle: the ".app" folder its executable lies in, or the executable's own folder.
    std::filesystem::path bundle;
    // Holds "lastUpdateCheck"; must outlive the updater.
    QSettings* defaults = nullptr;
    // Seconds since 1970-01-01 00:00 UTC.
    std::function<double()> now;
    // Asks the application to terminate, after an update is in place and the restart has started.
    std::function<void()> quit;
    // The process the restart waits for.
    pid_t pid = 0;
    // The code requirement of the maker this build pins (UpdateFeed::signer); none when it pins none.
    std::optional<std::string> requirement;

    std::string shell = "/bin/sh";
    std::string unzip = "/usr/bin/unzip";
    UpdateNetwork::Route route;     // none: every address is fetched where it points
    bool allowLoopbackHttp = false; // tests only
    std::int64_t feedLimit = 1 << 20;
    std::int64_t archiveLimit = 256 << 20;
    TransferDeadline feedDeadline{std::chrono::seconds(30)};
    // A slow line still gets its archive: 64 KiB a second, and never less than two minutes.
    TransferDeadline archiveDeadline{std::chrono::seconds(120), 64 << 10};
    ArchiveLimits unpackLimits;

    // This process: its bundle from /proc/self/exe, the system clock, its pid, the pinned maker; then the
    // adjustment, when one is set.
    static UpdaterEnvironment system(QSettings& defaults, std::function<void()> quit);

    // Set only by a test program built around the app (its release server on 127.0.0.1), before the app
    // starts; the app itself never sets it, so its updates stay on https.
    using Adjustment = std::function<void(UpdaterEnvironment&)>;
    static Adjustment& systemAdjustment();
};

} // namespace rumo::app
