#pragma once
// The GPU in the registry, from the first DRM card a supported driver runs (Platform/Drm/DrmCard.h):
//   card<N>   a device-tree node, also a service, holding
//               perf-states       the clock levels as 8-byte entries (kHz as u32 LE, 4 zero bytes), ascending
//               perf-state-count  4-byte LE: the levels + 1, for the powered-down state
//   <driver>  its child in the service plane, class IOAccelerator, whose "PerformanceStatistics" are read
//             live (LiveProperty.h); "drm-card" names the card
// No supported card adds nothing.

#include "Platform/Registry/Registry.h"
#include "Platform/Root.h"

#include <string_view>

namespace rumo::sys {

inline constexpr std::string_view drmCardProperty = "drm-card";

void addLinuxGraphicsNodes(Registry& registry, const Root& root);

} // namespace rumo::sys
