/*
 * Converts a snapshot to JSON and back, and cuts one down to a chosen set of modules. Encoding
 * writes the time as a number of seconds, the six readings under fixed keys and the product name
 * through putOptional. Decoding reads the same keys, so a key changed on one side must change on
 * the other.
 */
#include "RumoCore/Model/Snapshot.h"

#include "RumoCore/Model/Coding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace rumo {

namespace {

// Whole and fractional seconds apart: a double count of nanoseconds since 1970 would lose the fraction.
double secondsSince1970(std::chrono::system_clock::time_point time) {
    // floor goes towards the past, so the fraction stays from 0 up to 1 even before 1970: -1.25 s
    // splits into -2 and 0.75.
    auto whole = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch());
    std::chrono::duration<double> fraction = time.time_since_epoch() - whole;
    return static_cast<double>(whole.count()) + fraction.count();
}

std::chrono::system_clock::time_point timeFromSecondsSince1970(double seconds) {
    using Clock = std::chrono::system_clock;
    // The clock counts nanoseconds in 64 bits: about 292 years either side of 1970.
    if (!(std::fabs(seconds) < 9.2e9)) {
        // The negated test also brings not-a-number here, which the cast to a 64-bit integer below
        // could not take.
        throw std::out_of_range("snapshot time out of range");
    }
    double whole = std::floor(seconds);
    // Rounded to the nearest tick, because a decimal fraction is rarely exact in a double. A
    // fraction that rounds up to a full second simply carries over in the sum.
    auto fraction = std::chrono::round<Clock::duration>(std::chrono::duration<double>(seconds - whole));
    return Clock::time_point(std::chrono::seconds(static_cast<std::int64_t>(whole)) + fraction);
}

template <class T>
void turnOffUnless(Reading<T>& reading, ModuleID module, const std::vector<ModuleID>& kept) {
    // Order and repeats in the list do not matter; an empty list turns off all six readings.
    if (std::find(kept.begin(), kept.end(), module) == kept.end()) {
        reading = Reading<T>::unavailable(moduleTurnedOff);
    }
}

} // namespace

Snapshot Snapshot::limited(const std::vector<ModuleID>& modules) const {
    Snapshot copy = *this;
    // Each reading is paired with its id by hand: a module without a line here would stay in the
    // copy even when it is turned off.
    turnOffUnless(copy.cpu, ModuleID::cpu, modules);
    turnOffUnless(copy.memory, ModuleID::memory, modules);
    turnOffUnless(copy.network, ModuleID::network, modules);
    turnOffUnless(copy.processes, ModuleID::processes, modules);
    turnOffUnless(copy.gpu, ModuleID::gpu, modules);
    turnOffUnless(copy.power, ModuleID::power, modules);
    return copy;
}

std::optional<MachineKind> Snapshot::machineKind() const {
    // The rumo:: prefix is needed, as the plain name would find this member function, which takes
    // no argument.
    return productName ? rumo::machineKind(*productName) : std::nullopt;
}

} // namespace rumo

using nlohmann::json;

void nlohmann::adl_serializer<rumo::Snapshot>::to_json(json& j, const rumo::Snapshot& snapshot) {
    j = {{"time", rumo::secondsSince1970(snapshot.time)},
         {"cpu", snapshot.cpu},
         {"memory", snapshot.memory},
         {"network", snapshot.network},
         {"processes", snapshot.processes},
         {"gpu", snapshot.gpu},
         {"power", snapshot.power}};
    // Must follow the assignment above, which replaces j as a whole.
    rumo::coding::putOptional(j, "productName", snapshot.productName);
}

rumo::Snapshot nlohmann::adl_serializer<rumo::Snapshot>::from_json(const json& j) {
    using namespace rumo::coding;
    // The values are matched to the members by position, so they must follow the order in which
    // Snapshot declares them.
    return {rumo::timeFromSecondsSince1970(get<double>(j, "time")),
            get<rumo::Reading<rumo::CPUSample>>(j, "cpu"),
            get<rumo::Reading<rumo::MemorySample>>(j, "memory"),
            get<rumo::Reading<rumo::NetworkSample>>(j, "network"),
            get<rumo::Reading<rumo::ProcessList>>(j, "processes"),
            get<rumo::Reading<rumo::GPUSample>>(j, "gpu"),
            get<rumo::Reading<rumo::PowerSample>>(j, "power"),
            getOptional<std::string>(j, "productName")};
}
