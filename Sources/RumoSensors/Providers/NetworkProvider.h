#pragma once
// Download and upload rates over the physical interfaces; the first call only stores the totals.

#include "RumoCore/Model/Network.h"
#include "RumoCore/Model/Reading.h"

namespace rumo {

class NetworkProvider final {
public:
    // `now` is the system uptime in seconds.
    Reading<NetworkSample> sample(double now);
};

} // namespace rumo
