#pragma once
// The GPU's energy use as a running microjoule total: the card's hwmon energy counter, else its reported
// power integrated over the clock, else (Intel integrated graphics, root only) the RAPL uncore zone.

#include "Platform/Clock.h"
#include "Platform/Drm/DrmCard.h"
#include "Platform/Energy/EnergyCounters.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rumo::sys {

class GpuEnergy {
public:
    // Nothing when the card exposes no energy or power figure and no uncore zone is readable.
    static std::optional<GpuEnergy> find(const Root& root, const Clock& clock, const DrmCard& card);

    // Microjoules since the first read; nothing when the source cannot be read now.
    std::optional<double> microjoules();

private:
    enum class Source { counter, power, uncore };
    GpuEnergy(Root root, const Clock& clock, Source source, std::string file,
              std::optional<RaplCounter> rapl);

    Root root_;
    const Clock* clock_;
    Source source_;
    std::string file_;
    std::optional<RaplCounter> rapl_;
    std::optional<double> lastRaw_;
    std::uint64_t lastTime_ = 0;
    double integrated_ = 0; // the running total, whichever the source
    bool started_ = false;
};

} // namespace rumo::sys
