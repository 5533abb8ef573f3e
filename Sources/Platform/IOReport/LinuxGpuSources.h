#pragma once
// The GPU's IOReport groups from DRM sysfs, for the first card a supported driver runs:
//   "GPU Stats" / "GPU Performance States": one channel "GPUPH" with the states "OFF", then "P1".."Pn" for
//     the card's n clock levels (the registry's perf-states). Residencies are nanoseconds since the first
//     sample: OFF gains the idle time (i915 rc6, xe gt idle, else amdgpu's (1 - busy%) of the interval) and
//     all busy time goes to the level nearest the clock at the moment of the sample, an approximation:
//     drivers report no time per level.
//   "Energy Model": "GPU Energy", a simple channel in "uJ", cumulative (Platform/Drm/GpuEnergy.h).
// A card without clock levels or an activity figure has no GPUPH; one without an energy source no energy.

#include "Platform/Clock.h"
#include "Platform/Drm/DrmCard.h"
#include "Platform/Drm/GpuActivity.h"
#include "Platform/Drm/GpuEnergy.h"
#include "Platform/IOReport/IOReport.h"
#include "Platform/IOReport/IOReportSource.h"
#include "Platform/Root.h"

#include <cstdint>
#include <vector>

namespace rumo::sys {

void addLinuxGpuSources(IOReport& report, const Root& root, const Clock& clock);

class LinuxGpuStates final : public IOReportSource {
public:
    static constexpr std::string_view group = "GPU Stats";
    static constexpr std::string_view subgroup = "GPU Performance States";

    // Takes the activity baseline now.
    LinuxGpuStates(DrmCard card, const Clock& clock);

    std::vector<IOReportChannel> channels(std::string_view group,
                                          std::optional<std::string_view> subgroup) override;
    bool sample(std::vector<IOReportChannel*>& channels, std::size_t sample) override;

private:
    std::vector<IOReportState> states() const;

    DrmCard card_;
    GpuActivity activity_;
    std::vector<std::uint32_t> levels_; // MHz
    std::vector<long long> residency_;  // OFF, then one per level
};

class LinuxGpuEnergy final : public IOReportSource {
public:
    static constexpr std::string_view group = "Energy Model";

    explicit LinuxGpuEnergy(GpuEnergy energy);

    std::vector<IOReportChannel> channels(std::string_view group,
                                          std::optional<std::string_view> subgroup) override;
    bool sample(std::vector<IOReportChannel*>& channels, std::size_t sample) override;

private:
    GpuEnergy energy_;
};

} // namespace rumo::sys
