#pragma once
// The graphics driver's live statistics, read anew at each call:
//   utilization  amdgpu's gpu_busy_percent, else 100 × the busy share since the previous read (i915 rc6,
//                xe gt idle residency)
//   memory       amdgpu's GTT and VRAM in use, in bytes
// A figure the driver lacks is nothing.

#include "Platform/Clock.h"
#include "Platform/Drm/DrmCard.h"
#include "Platform/Drm/GpuActivity.h"

#include <optional>

namespace rumo::sys {

struct GpuDriverFigures {
    std::optional<double> utilizationPercent;
    std::optional<double> memoryInUse;
};

class GpuDriverStatistics {
public:
    GpuDriverStatistics(DrmCard card, const Clock& clock);
    GpuDriverFigures read();

private:
    DrmCard card_;
    GpuActivity activity_;
};

} // namespace rumo::sys
