/*
 * Finds a RAPL zone by its name file, accumulates the steps of its raw counter and, separately,
 * turns any cumulative energy total into watts. Both classes keep the previous reading, so one
 * object should serve one series of readings, taken in time order.
 */
#include "Platform/Energy/EnergyCounters.h"

#include "Platform/Hwmon/Hwmon.h"

#include <algorithm>
#include <vector>

namespace rumo::sys {

namespace {
constexpr std::string_view powercap = "sys/class/powercap";
}

RaplCounter::RaplCounter(Root root, std::string path, double range)
    : root_(std::move(root))
    , path_(std::move(path))
    , range_(range) {}

std::optional<RaplCounter> RaplCounter::find(const Root& root, std::string_view name) {
    auto zones = root.list(powercap);
    std::sort(zones.begin(), zones.end());
    for (const auto& zone : zones) {
        std::string path = std::string(powercap) + "/" + zone;
        if (root.readLine(path + "/name") != name || !readNumber(root, path + "/energy_uj")) {
            continue;
        }
        // Without a readable range this is 0, and a wrap then adds nothing to the total.
        double range = readNumber(root, path + "/max_energy_range_uj").value_or(0);
        return RaplCounter(root, path, range);
    }
    return std::nullopt;
}

std::optional<double> RaplCounter::microjoules() {
    auto raw = readNumber(root_, path_ + "/energy_uj");
    if (!raw || *raw < 0) {
        return std::nullopt;
    }
    if (lastRaw_) {
        double step = *raw - *lastRaw_;
        if (step < 0) {
            // With a range of 1,000, going from 900 to 100 gives -800 + 1,000 = 200. More than one
            // wrap between reads cannot be told from one.
            step += range_;
        }
        total_ += std::max(step, 0.0);
    }
    lastRaw_ = raw;
    return total_;
}

std::optional<double> RateMeter::watts(double microjoules, std::uint64_t nanoseconds) {
    // A clock that went back also starts a new baseline, since the unsigned subtraction below
    // would wrap.
    if (!lastEnergy_ || nanoseconds < lastTime_) {
        lastEnergy_ = microjoules;
        lastTime_ = nanoseconds;
        lastWatts_.reset();
        return std::nullopt;
    }
    if (nanoseconds == lastTime_) {
        return lastWatts_;
    }
    double seconds = static_cast<double>(nanoseconds - lastTime_) / 1e9;
    // 30,000,000 µJ over 2 s is 30 J / 2 s = 15 W. A total that fell counts as 0 W.
    lastWatts_ = std::max(microjoules - *lastEnergy_, 0.0) / 1e6 / seconds;
    lastEnergy_ = microjoules;
    lastTime_ = nanoseconds;
    return lastWatts_;
}

} // namespace rumo::sys
