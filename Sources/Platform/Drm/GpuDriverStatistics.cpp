/*
 * Combines the driver's direct busy figure with a fallback that measures the time since the last
 * read, and adds the memory figure.
 */
#include "Platform/Drm/GpuDriverStatistics.h"

namespace rumo::sys {

GpuDriverStatistics::GpuDriverStatistics(DrmCard card, const Clock& clock)
    : card_(card)
    , activity_(std::move(card), clock) {}

GpuDriverFigures GpuDriverStatistics::read() {
    GpuDriverFigures figures;
    figures.utilizationPercent = card_.busyPercent();
    if (!figures.utilizationPercent) {
        if (auto split = activity_.advance()) {
            // The two parts sum to the elapsed time, which is above zero whenever a split is
            // returned; 30 ms busy and 10 ms idle give 75.
            figures.utilizationPercent =
                100 * split->busyNanoseconds / (split->busyNanoseconds + split->idleNanoseconds);
        }
    }
    figures.memoryInUse = card_.memoryInUse();
    return figures;
}

} // namespace rumo::sys
