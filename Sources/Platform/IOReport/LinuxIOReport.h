#pragma once
// The IOReport a context reads: when the root holds rumo/ioreport/, only the scripted replay of it
// (ScriptedIOReport.h); otherwise the Linux sources: "CPU Stats" (LinuxCpuStates.h) and those other areas add
// from their own files (the GPU and energy groups: Platform/IOReport/LinuxGpuSources.h,
// `void addLinuxGpuSources(IOReport&, const Root&, const Clock&)`).

#include "Platform/Clock.h"
#include "Platform/IOReport/IOReport.h"
#include "Platform/Root.h"

#include <memory>

namespace rumo::sys {

std::shared_ptr<IOReport> makeIOReport(const Root& root, const Clock& clock);

} // namespace rumo::sys
