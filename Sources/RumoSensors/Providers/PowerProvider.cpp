#include "RumoSensors/Providers/PowerProvider.h"

namespace rumo {

Reading<PowerSample> PowerProvider::sample(Reading<double>) const {
    return Reading<PowerSample>::unavailable("power readings are not taken on this system yet");
}

} // namespace rumo
