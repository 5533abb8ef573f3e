#pragma once
// Memory and swap of each snapshot. Keeps no state.

#include "RumoCore/Model/Memory.h"
#include "RumoCore/Model/Reading.h"

namespace rumo {

struct MemoryProvider {
    Reading<MemorySample> sample() const;
};

} // namespace rumo
