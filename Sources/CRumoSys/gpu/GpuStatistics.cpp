// The graphics driver's own statistics: utilisation and the system memory it holds.

#include "CRumoSys/Boundary.h"
#include "Platform/Registry/LiveProperty.h"
#include "Platform/SysContext.h"
#include "rumo_gpu.h"

#include <algorithm>
#include <memory>
#include <optional>

using rumo::sys::Registry;

namespace {

// The driver's service, kept once found; a failed search is tried again on the next call.
struct DriverService {
    // Kept beside the entry, so later calls read the property through the same registry the entry
    // was found in.
    std::shared_ptr<const Registry> registry;
    std::optional<Registry::Entry> service;
};

} // namespace

extern "C" int rumo_gpu_read_stats(rumo_gpu_stats* out) noexcept {
    return rumo::crumo::guarded<int>(-1, [&]() -> int {
        if (!out) {
            return -1;
        }
        auto& context = rumo::sys::SysContext::current();
        auto& driver = context.cache<DriverService>();
        if (!driver.service) {
            driver.registry = context.registry();
            auto services = driver.registry->matching("IOAccelerator");
            if (services.empty()) {
                return -1;
            }
            // The first match is taken and reused by later calls in this context, which then skip
            // the search.
            driver.service = services.front();
        }
        auto statistics =
            rumo::sys::readLiveProperty(context, *driver.registry, *driver.service, "PerformanceStatistics");
        // Nothing has been written to `out` before this point, so a call that returns -1 leaves
        // the caller's record as it was.
        if (!statistics || statistics->kind() != rumo::sys::RegistryValue::Kind::dictionary) {
            return -1;
        }
        out->utilization = -1;
        if (const auto* value = statistics->member("Device Utilization %")) {
            if (auto percent = value->number(); percent && *percent >= 0) {
                // The driver's percentage becomes a share: 37 gives 0.37, and 120 is capped at
                // 1.0. A negative number leaves the -1 set above.
                out->utilization = std::min(*percent / 100, 1.0);
            }
        }
        // Each figure stands alone: one that is missing stays -1 and the call still returns 0.
        out->memory = -1;
        if (const auto* value = statistics->member("In use system memory")) {
            if (auto bytes = value->number()) {
                out->memory = *bytes;
            }
        }
        return 0;
    });
}
