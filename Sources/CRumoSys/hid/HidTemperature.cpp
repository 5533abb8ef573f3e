// CPU temperature from the HID temperature sensors: the sensors are found once per context, then each call
// reads them all and reports the cluster sensors when any answered, else the die sensors.

#include "CRumoSys/Boundary.h"
#include "Platform/Hid/HidEventSystem.h"
#include "Platform/Hid/LinuxHidSensors.h"
#include "Platform/SysContext.h"
#include "rumo_hid.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sys = rumo::sys;

namespace {

constexpr int maxSensors = 12;
constexpr std::size_t maxProductBytes = 95;

struct HidState {
    std::unique_ptr<sys::HidEventSystemClient> client;
    std::vector<sys::HidService> sensors; // at most maxSensors
    // kinds[i] belongs to sensors[i], so both must be filled in the same order.
    int kinds[maxSensors] = {};
    int count = -1; // -1 until searched
};

// 1 for CPU cluster sensors, 2 for the die sensor, 0 for anything else.
int sensor_kind(const std::string& product) {
    std::string name = product.substr(0, maxProductBytes);
    if (name.starts_with("pACC MTR Temp") || name.starts_with("eACC MTR Temp")) {
        return 1;
    }
    if (name.starts_with("PMU tdie")) {
        return 2;
    }
    return 0;
}

void find_sensors(HidState& s) {
    // Set before the search, so that finding no client or no matching sensor leaves 0 rather than
    // -1, and later calls in this context do not search again.
    s.count = 0;
    s.client = sys::linuxHidEventSystem(sys::SysContext::current().root());
    if (!s.client) {
        return;
    }
    for (auto& service : s.client->services(sys::hid::vendorUsagePage, sys::hid::temperatureUsage)) {
        // Checked before the store below, which would otherwise write past the end of `kinds`.
        if (s.count == maxSensors) {
            break;
        }
        auto product = service.product();
        int kind = product ? sensor_kind(*product) : 0;
        if (kind != 0) {
            s.kinds[s.count++] = kind;
            s.sensors.push_back(std::move(service));
        }
    }
}

} // namespace

extern "C" int rumo_read_temperature(rumo_temperature* out) noexcept {
    return rumo::crumo::guarded<int>(-1, [&]() -> int {
        if (!out) {
            return -1;
        }
        auto& s = sys::SysContext::current().cache<HidState>();
        if (s.count < 0) {
            find_sensors(s);
        }
        // Indexed by sensor kind, 1 or 2. Slot 0 stays empty because find_sensors keeps no sensor
        // of kind 0.
        double sum[3] = {};
        double maximum[3] = {};
        int count[3] = {};
        for (int i = 0; i < s.count; ++i) {
            auto event = s.sensors[static_cast<std::size_t>(i)].copyEvent(sys::hid::temperatureEvent);
            if (!event) {
                continue;
            }
            double value = event->floatValue(sys::hid::temperatureLevelField);
            // Written as a negation so that NaN is dropped too: every comparison with NaN is
            // false, and `value <= 0` would let it through. Exactly 150 still counts.
            if (!(value > 0) || value > 150) {
                continue;
            }
            int kind = s.kinds[i];
            sum[kind] += value;
            maximum[kind] = count[kind] == 0 || value > maximum[kind] ? value : maximum[kind];
            ++count[kind];
        }
        // The kinds are never mixed. With cluster sensors at 50 and 60 and a die sensor at 80, the
        // result is average 55, maximum 60, count 2, kind 1.
        int kind = count[1] > 0 ? 1 : count[2] > 0 ? 2 : 0;
        if (kind == 0) {
            return -1;
        }
        // The chosen kind has at least one reading, so the divisor is not zero.
        out->average = sum[kind] / count[kind];
        out->maximum = maximum[kind];
        out->count = count[kind];
        out->kind = kind;
        return 0;
    });
}
