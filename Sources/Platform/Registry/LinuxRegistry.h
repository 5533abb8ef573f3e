#pragma once
// The registry a context reads: the tree under rumo/registry/ when the root has one (tests), else the one
// built from sysfs. Its device tree ("device-tree") holds
//   cpus      one child "cpu<id>" per present CPU: cluster-type (the letter and a zero byte),
//             logical-cpu-id and cpu-id (the id), cluster-id and cluster-core-id (topology), 4-byte LE
//   pmgr      class AppleARMIODevice: voltage-states<N>-sram per cluster letter with a cpufreq table,
//             8-byte entries (kHz as u32 LE, 4 zero bytes), ascending; N from tableIndexForLetter
//   product   product-name from DMI, else the firmware's model, when either exists
// Other areas add their nodes through a builder of their own, called from makeRegistry (the graphics nodes:
// Platform/Registry/LinuxGraphicsNodes.h, `void addLinuxGraphicsNodes(Registry&, const Root&)`).

#include "Platform/Registry/Registry.h"
#include "Platform/Root.h"

#include <memory>

namespace rumo::sys {

std::shared_ptr<const Registry> makeRegistry(const Root& root);

// Adds cpus, pmgr and product below the device tree's root.
void addLinuxCpuNodes(Registry& registry, const Root& root);

} // namespace rumo::sys
