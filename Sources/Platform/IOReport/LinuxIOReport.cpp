/*
 * Builds the set of sources behind an IOReport: a rumo/ioreport directory under the root makes the
 * scripted replay the sole source, and the early return keeps live CPU and GPU readings out.
 */
#include "Platform/IOReport/LinuxIOReport.h"

#include "Platform/IOReport/LinuxCpuStates.h"
#include "Platform/IOReport/LinuxGpuSources.h"
#include "Platform/IOReport/ScriptedIOReport.h"

#include <unistd.h>

namespace rumo::sys {

std::shared_ptr<IOReport> makeIOReport(const Root& root, const Clock& clock) {
    auto report = std::make_shared<IOReport>();
    if (root.isDirectory("rumo/ioreport")) {
        report->addSource(ScriptedIOReport::fromDirectory(root, "rumo/ioreport"));
        return report;
    }
    report->addSource(std::make_unique<LinuxCpuStates>(root, sysconf(_SC_CLK_TCK)));
    addLinuxGpuSources(*report, root, clock);
    return report;
}

} // namespace rumo::sys
