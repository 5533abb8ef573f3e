#pragma once
// Registry properties the running system answers at each read. The registry is built once, but the graphics
// driver's "PerformanceStatistics" change between reads, so the accelerator that the Linux registry made
// (it names its card in "drm-card", LinuxGraphicsNodes.h) has them computed from the card each time
// (Platform/Drm/GpuDriverStatistics.h):
//   "Device Utilization %"  the driver's utilization
//   "In use system memory"  the memory it holds
// A figure the driver lacks is left out of the dictionary.

#include "Platform/Context/Context.h"
#include "Platform/Registry/Registry.h"

#include <optional>
#include <string_view>

namespace rumo::sys {

// A property of a registry entry as the running system answers it now: live statistics for the Linux
// accelerator, the stored value for everything else (and for every entry of a fixture registry).
std::optional<RegistryValue> readLiveProperty(Context& context, const Registry& registry,
                                              Registry::Entry entry, std::string_view name);

} // namespace rumo::sys
