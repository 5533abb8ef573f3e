/*
 * Makes the key table on first use, unless one is already in place, and hands the same table to
 * each connection opened on that context.
 */
#include "Platform/Smc/SmcService.h"

#include "Platform/Context/Context.h"
#include "Platform/Smc/LinuxSmcKeys.h"

namespace rumo::sys {

SmcService& smcService(Context& context) {
    auto& service = context.cache<SmcService>();
    if (!service.keys) {
        service.keys = linuxSmcKeys(context.root(), context.clock());
    }
    return service;
}

std::optional<SmcConnection> openSmcConnection(Context& context) {
    return SmcConnection(smcService(context).keys);
}

} // namespace rumo::sys
