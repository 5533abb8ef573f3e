/*
 * Fills the updater's environment from the running process, then lets the one process-wide
 * adjustment, if set, change the result.
 */
#include "RumoApp/Update/UpdaterEnvironment.h"

#include "Platform/Root.h"
#include "RumoCore/Update/UpdateFeed.h"
#include "RumoSensors/LoginItem/LoginItem.h"
#include "rumo-codesign/Identity.h"
#include "rumo-codesign/MakerKey.h"

#include <chrono>
#include <unistd.h>

namespace rumo::app {

UpdaterEnvironment UpdaterEnvironment::system(QSettings& defaults, std::function<void()> quit) {
    UpdaterEnvironment environment;
    auto executable = sys::Root::system().readLink("proc/self/exe");
    // An unreadable link leaves the path empty; the updater then finds no version, so it neither
    // checks nor installs.
    environment.bundle = executable ? bundleOf(*executable) : std::filesystem::path();
    environment.defaults = &defaults;
    environment.now = [] {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    };
    environment.quit = std::move(quit);
    environment.pid = ::getpid();
    if (std::string maker = codesign::pinnedMakerKey(); !maker.empty()) {
        environment.requirement = UpdateFeed::signer(codesign::identityOf(maker));
    }
    // Runs last, so its values replace those set above; an empty function tests false and is
    // skipped.
    if (const Adjustment& adjust = systemAdjustment()) {
        adjust(environment);
    }
    return environment;
}

UpdaterEnvironment::Adjustment& UpdaterEnvironment::systemAdjustment() {
    // Returned by reference, so what a caller assigns is what system() later reads.
    static Adjustment adjustment;
    return adjustment;
}

} // namespace rumo::app
