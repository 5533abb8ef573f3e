#pragma once
// Energy counters read as running totals and rates: RAPL zones (which wrap at their range) and the
// interval arithmetic that turns a total into watts.

#include "Platform/Root.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rumo::sys {

// A RAPL zone's energy_uj as a total that only grows: a drop means the counter passed
// max_energy_range_uj, so the range is added.
class RaplCounter {
public:
    // The readable zone under sys/class/powercap whose name is `name` ("psys", "uncore"). Recent kernels let
    // only root read energy_uj, so an unreadable zone counts as absent.
    static std::optional<RaplCounter> find(const Root& root, std::string_view name);

    const std::string& path() const { return path_; }
    // Microjoules since the first read; nothing when the counter cannot be read.
    std::optional<double> microjoules();

private:
    RaplCounter(Root root, std::string path, double range);
    Root root_;
    std::string path_;
    double range_;
    std::optional<double> lastRaw_;
    double total_ = 0;
};

// Watts between successive readings of a cumulative microjoule total.
class RateMeter {
public:
    // The power since the previous reading. The first reading only sets the baseline; a reading at the
    // same instant repeats the last rate.
    std::optional<double> watts(double microjoules, std::uint64_t nanoseconds);

private:
    std::optional<double> lastEnergy_;
    std::uint64_t lastTime_ = 0;
    std::optional<double> lastWatts_;
};

} // namespace rumo::sys
