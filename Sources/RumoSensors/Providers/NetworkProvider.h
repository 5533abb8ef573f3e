#pragma once
// Download and upload rates over the physical interfaces; the first call only stores the totals.

#include "RumoCore/Model/Network.h"
#include "RumoCore/Model/Reading.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace rumo {

class NetworkProvider final {
public:
    // `now` is the system uptime in seconds.
    Reading<NetworkSample> sample(double now);

private:
    struct Totals {
        std::uint64_t received = 0;
        std::uint64_t sent = 0;
    };
    struct Previous {
        Totals totals;
        double time = 0;
    };

    std::optional<Totals> readTotals();
    bool isPhysical(std::uint32_t index);

    std::optional<Previous> previous_;
    // Keyed by the whole interface index: Linux indices pass 65535.
    std::unordered_map<std::uint32_t, bool> physical_;
    std::vector<unsigned char> buffer_; // the interface table, reused between calls
};

} // namespace rumo
