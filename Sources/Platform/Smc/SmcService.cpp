#include "Platform/Smc/SmcService.h"

#include "Platform/Smc/LinuxSmcKeys.h"
#include "Platform/SysContext.h"

namespace rumo::sys {

SmcService& smcService(SysContext& context) {
    auto& service = context.cache<SmcService>();
    if (!service.keys) {
        service.keys = linuxSmcKeys(context.root(), context.clock());
    }
    return service;
}

std::optional<SmcConnection> openSmcConnection(SysContext& context) {
    return SmcConnection(smcService(context).keys);
}

} // namespace rumo::sys
