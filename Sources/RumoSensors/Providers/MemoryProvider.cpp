#include "RumoSensors/Providers/MemoryProvider.h"

namespace rumo {

Reading<MemorySample> MemoryProvider::sample() const {
    return Reading<MemorySample>::unavailable("memory readings are not taken on this system yet");
}

} // namespace rumo
