#include "Platform/SysContext.h"

#include "Platform/IOReport/LinuxIOReport.h"
#include "Platform/Registry/LinuxRegistry.h"
#include "Platform/Smc/SmcService.h"

#include <utility>

namespace rumo::sys {

namespace {
std::shared_ptr<SysContext>& installed() {
    static std::shared_ptr<SysContext> context;
    return context;
}
} // namespace

SysContext::SysContext(Root root, const Clock& clock)
    : root_(std::move(root))
    , clock_(clock) {
    // The controller's rate keys (system power) take their baseline now, so the first read has an interval.
    smcService(*this);
}

SysContext::~SysContext() = default;

std::shared_ptr<const Registry> SysContext::registry() {
    if (!registry_) {
        registry_ = makeRegistry(root_);
    }
    return registry_;
}

std::shared_ptr<IOReport> SysContext::ioreport() {
    if (!ioreport_) {
        ioreport_ = makeIOReport(root_, clock_);
    }
    return ioreport_;
}

SysContext& SysContext::current() {
    auto& context = installed();
    if (!context) {
        context = std::make_shared<SysContext>(Root::system());
    }
    return *context;
}

void SysContext::install(std::shared_ptr<SysContext> context) {
    installed() = std::move(context);
}

} // namespace rumo::sys
