/*
 * Holds the installed context in a function-local static and replaces it through install and
 * uninstall. Each context builds its registry and IOReport when first asked, but its SMC keys in
 * the constructor.
 */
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
    : Context(std::move(root), clock) {
    // The controller's rate keys (system power) take their baseline now, so the first read has an interval.
    smcService(*this);
}

SysContext::~SysContext() = default;

std::shared_ptr<const Registry> SysContext::registry() {
    if (!registry_) {
        registry_ = makeRegistry(root());
    }
    return registry_;
}

std::shared_ptr<IOReport> SysContext::ioreport() {
    if (!ioreport_) {
        ioreport_ = makeIOReport(root(), clock());
    }
    return ioreport_;
}

SysContext& SysContext::current() {
    auto& context = installed();
    if (!context) {
        context = std::make_shared<SysContext>(Root::system());
    }
    // The caller gets no ownership: the reference holds only while some shared pointer keeps the
    // context alive.
    return *context;
}

void SysContext::install(std::shared_ptr<SysContext> context) {
    installed() = std::move(context);
}

void SysContext::uninstall(const SysContext& context) {
    // Compared by address, so an old context's cleanup cannot remove its successor.
    if (installed().get() == &context) {
        installed().reset();
    }
}

} // namespace rumo::sys
