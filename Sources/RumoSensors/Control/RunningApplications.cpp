/*
 * Supplies the empty application list: lookups find nothing and terminate() refuses, so callers
 * fall back to plain processes.
 */
#include "RumoSensors/Control/RunningApplications.h"

namespace rumo {

namespace {

class NoRunningApplications final : public RunningApplications {
public:
    std::vector<RunningApplication> all() const override { return {}; }
    std::optional<RunningApplication> withPid(std::int32_t) const override { return std::nullopt; }
    bool terminate(std::int32_t, bool) const override { return false; }
};

} // namespace

const RunningApplications& RunningApplications::none() {
    // Built on first use and kept until the program exits, so callers may hold its address.
    static const NoRunningApplications apps;
    return apps;
}

} // namespace rumo
