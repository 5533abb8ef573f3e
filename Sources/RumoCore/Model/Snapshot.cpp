#include "RumoCore/Model/Snapshot.h"

#include "RumoCore/Model/Coding.h"

#include <algorithm>

namespace rumo {

namespace {

template <class T>
void turnOffUnless(Reading<T>& reading, ModuleID module, const std::vector<ModuleID>& kept) {
    if (std::find(kept.begin(), kept.end(), module) == kept.end()) {
        reading = Reading<T>::unavailable(moduleTurnedOff);
    }
}

} // namespace

Snapshot Snapshot::limited(const std::vector<ModuleID>& modules) const {
    Snapshot copy = *this;
    turnOffUnless(copy.cpu, ModuleID::cpu, modules);
    turnOffUnless(copy.memory, ModuleID::memory, modules);
    turnOffUnless(copy.network, ModuleID::network, modules);
    turnOffUnless(copy.processes, ModuleID::processes, modules);
    turnOffUnless(copy.gpu, ModuleID::gpu, modules);
    turnOffUnless(copy.power, ModuleID::power, modules);
    return copy;
}

std::optional<MachineKind> Snapshot::machineKind() const {
    return productName ? rumo::machineKind(*productName) : std::nullopt;
}

} // namespace rumo

using nlohmann::json;

void nlohmann::adl_serializer<rumo::Snapshot>::to_json(json& j, const rumo::Snapshot& snapshot) {
    j = {{"time", std::chrono::duration<double>(snapshot.time.time_since_epoch()).count()},
         {"cpu", snapshot.cpu},
         {"memory", snapshot.memory},
         {"network", snapshot.network},
         {"processes", snapshot.processes},
         {"gpu", snapshot.gpu},
         {"power", snapshot.power}};
    rumo::coding::putOptional(j, "productName", snapshot.productName);
}

rumo::Snapshot nlohmann::adl_serializer<rumo::Snapshot>::from_json(const json& j) {
    using namespace rumo::coding;
    using Clock = std::chrono::system_clock;
    auto seconds = std::chrono::duration<double>(get<double>(j, "time"));
    return {Clock::time_point(std::chrono::round<Clock::duration>(seconds)),
            get<rumo::Reading<rumo::CPUSample>>(j, "cpu"),
            get<rumo::Reading<rumo::MemorySample>>(j, "memory"),
            get<rumo::Reading<rumo::NetworkSample>>(j, "network"),
            get<rumo::Reading<rumo::ProcessList>>(j, "processes"),
            get<rumo::Reading<rumo::GPUSample>>(j, "gpu"),
            get<rumo::Reading<rumo::PowerSample>>(j, "power"),
            getOptional<std::string>(j, "productName")};
}
