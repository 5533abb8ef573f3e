#include "RumoSensors/Processes/ProcessProvider.h"

namespace rumo {

class HelperProcess {};

ProcessProvider::ProcessProvider(int limit)
    : limit_(limit)
    , root_(sys::Root::system())
    , deadline_(defaultDeadline) {}

ProcessProvider::ProcessProvider(int limit, HelperLocation helper, sys::Root root,
                                 std::chrono::milliseconds deadline)
    : limit_(limit)
    , fixedHelper_(std::move(helper))
    , root_(std::move(root))
    , deadline_(deadline) {}

ProcessProvider::~ProcessProvider() = default;

Reading<ProcessList> ProcessProvider::sample(double) {
    return Reading<ProcessList>::unavailable("rumo-helper is missing or stopped answering");
}

std::optional<HelperLocation> ProcessProvider::helperURL() {
    return std::nullopt;
}

int ProcessProvider::helperPID() const {
    return 0;
}

} // namespace rumo
