#pragma once
// The graphics driver's "PerformanceStatistics" on Linux. The registry is built once, but these figures
// change between reads, so an accelerator that the Linux registry made (it names its card in "drm-card")
// has them computed at each read:
//   "Device Utilization %"  amdgpu's gpu_busy_percent, else 100 × the busy share since the previous read
//                           (i915 rc6, xe gt idle residency)
//   "In use system memory"  amdgpu's GTT and VRAM in use
// A figure the driver lacks is left out of the dictionary.

#include "Platform/Drm/DrmCard.h"
#include "Platform/Drm/GpuActivity.h"
#include "Platform/Registry/Registry.h"

#include <optional>
#include <string_view>

namespace rumo::sys {

class SysContext;

inline constexpr std::string_view drmCardProperty = "drm-card";

class GpuDriverStatistics {
public:
    GpuDriverStatistics(DrmCard card, const Clock& clock);
    RegistryValue read();

private:
    DrmCard card_;
    GpuActivity activity_;
};

// A property of a registry entry as the running system answers it now: live statistics for the Linux
// accelerator, the stored value for everything else (and for every entry of a fixture registry).
std::optional<RegistryValue> readLiveProperty(SysContext& context, const Registry& registry,
                                              Registry::Entry entry, std::string_view name);

} // namespace rumo::sys
