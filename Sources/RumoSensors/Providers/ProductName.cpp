#include "RumoSensors/Providers/ProductName.h"

namespace rumo::ProductName {

std::optional<std::string> read() {
    return std::nullopt;
}

} // namespace rumo::ProductName
