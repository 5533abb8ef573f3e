// Linked with rumo's own main into rumo-local-feed, the app the installed-app suite puts in its bundles:
// with RUMO_TEST_FEED set to a test server's origin ("http://127.0.0.1:PORT"), its updater asks that
// server for the latest release and downloads from it, over plain http. Everything else is the app's own.
#include "RumoApp/Update/UpdaterEnvironment.h"
#include "Support/LocalFeed.h"

#include <cstdlib>
#include <string>

namespace {

[[maybe_unused]] const bool adjusted = [] {
    const char* origin = std::getenv("RUMO_TEST_FEED");
    if (!origin || !*origin) {
        return false;
    }
    rumo::app::UpdaterEnvironment::systemAdjustment() =
        [route = rumo::test::localFeedRoute(origin)](rumo::app::UpdaterEnvironment& environment) {
            environment.route = route;
            environment.allowLoopbackHttp = true;
        };
    return true;
}();

} // namespace
