#include "RumoSensors/Providers/GPUProvider.h"

namespace rumo {

GPUProvider::GPUProvider() = default;
GPUProvider::~GPUProvider() = default;

Reading<GPUSample> GPUProvider::sample() {
    return Reading<GPUSample>::unavailable("GPU readings are not taken on this system yet");
}

Reading<double> GPUProvider::watts(double) {
    return Reading<double>::unavailable("GPU energy is not read on this system yet");
}

std::string GPUProvider::describeStates() {
    return {};
}

} // namespace rumo
