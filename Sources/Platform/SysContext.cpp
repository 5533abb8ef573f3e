#include "Platform/SysContext.h"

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
    , clock_(clock) {}

SysContext::~SysContext() = default;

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
