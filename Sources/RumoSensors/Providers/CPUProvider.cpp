#include "RumoSensors/Providers/CPUProvider.h"

namespace rumo {

CPUProvider::CPUProvider() = default;
CPUProvider::~CPUProvider() = default;

Reading<CPUSample> CPUProvider::sample(bool) {
    return Reading<CPUSample>::unavailable("CPU readings are not taken on this system yet");
}

std::string CPUProvider::describeStates() {
    return {};
}

} // namespace rumo
