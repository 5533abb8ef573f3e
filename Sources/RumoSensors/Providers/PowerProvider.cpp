/*
 * Reads system and adapter power from the controller: without a system value of 0 or more there is
 * no sample, while a missing adapter value only leaves its reason beside the GPU watts handed in.
 */
#include "RumoSensors/Providers/PowerProvider.h"

#include "CRumoSys.h"

namespace rumo {

Reading<PowerSample> PowerProvider::sample(Reading<double> gpuWatts) const {
    double system = 0;
    if (rumo_smc_read_float("PSTR", &system) != 0 || system < 0) {
        return Reading<PowerSample>::unavailable("the controller reports no system power (PSTR)");
    }
    double input = 0;
    Reading<double> inputWatts =
        rumo_smc_read_float("PDTR", &input) == 0 && input >= 0
            ? Reading<double>::of(input)
            : Reading<double>::unavailable("the controller reports no adapter power (PDTR)");
    return Reading<PowerSample>::of({system, std::move(inputWatts), std::move(gpuWatts)});
}

} // namespace rumo
