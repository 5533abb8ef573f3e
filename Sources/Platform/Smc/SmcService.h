#pragma once
// The controller behind a context: its key table, made once per context. Making it takes the baselines of
// the rate keys, so a context makes it when it is created and the first read already covers an interval.
// A test may put its own table in place before the first connection is opened.

#include "Platform/Smc/SmcConnection.h"
#include "Platform/Smc/SmcKeyTable.h"

#include <memory>
#include <optional>

namespace rumo::sys {

class Context;

struct SmcService {
    std::shared_ptr<SmcKeyTable> keys;
};

// The context's controller, its Linux key table made on first use.
SmcService& smcService(Context& context);
// A connection to the context's controller (the service opened with type 0).
std::optional<SmcConnection> openSmcConnection(Context& context);

} // namespace rumo::sys
