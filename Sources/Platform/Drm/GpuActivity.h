#pragma once
// How the GPU's time split into busy and idle between two reads: from the driver's idle counter (i915 rc6,
// xe gt idle) where it keeps one, else from amdgpu's busy figure applied to the whole interval.

#include "Platform/Clock.h"
#include "Platform/Drm/DrmCard.h"

#include <cstdint>
#include <optional>

namespace rumo::sys {

struct ActivitySplit {
    double busyNanoseconds = 0;
    double idleNanoseconds = 0;
    bool operator==(const ActivitySplit&) const = default;
};

class GpuActivity {
public:
    // Takes the baseline now.
    GpuActivity(DrmCard card, const Clock& clock);

    // The split of the time since the previous call (or construction); nothing when the driver keeps no
    // such figure, the read failed, or no time passed.
    std::optional<ActivitySplit> advance();

private:
    DrmCard card_;
    const Clock& clock_;
    std::uint64_t lastTime_;
    std::optional<double> lastIdle_;
};

} // namespace rumo::sys
