/*
 * Writes a temperature as a JSON object of three keys and reads them back, assigning the target
 * only after all three were read.
 */
#include "RumoCore/Model/Temperature.h"

#include "RumoCore/Model/Coding.h"

namespace rumo {

void to_json(nlohmann::json& j, const Temperature& t) {
    j = {{"celsius", t.celsius}, {"source", t.source}, {"sensorCount", t.sensorCount}};
}

void from_json(const nlohmann::json& j, Temperature& t) {
    t = Temperature{coding::get<double>(j, "celsius"), coding::get<TemperatureSource>(j, "source"),
                    coding::get<int>(j, "sensorCount")};
}

} // namespace rumo
