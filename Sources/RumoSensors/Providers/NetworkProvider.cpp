#include "RumoSensors/Providers/NetworkProvider.h"

namespace rumo {

Reading<NetworkSample> NetworkProvider::sample(double) {
    return Reading<NetworkSample>::unavailable("network readings are not taken on this system yet");
}

} // namespace rumo
