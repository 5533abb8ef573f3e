/*
 * Each call takes the clock time since the last one, works out how much of it was idle and returns
 * the rest as busy. The time and idle counter of the previous call carry over, so every call moves
 * the baseline for the next.
 */
#include "Platform/Drm/GpuActivity.h"

#include <algorithm>

namespace rumo::sys {

GpuActivity::GpuActivity(DrmCard card, const Clock& clock)
    : card_(std::move(card))
    , clock_(clock)
    , lastTime_(clock.now())
    , lastIdle_(card_.idleMilliseconds()) {}

std::optional<ActivitySplit> GpuActivity::advance() {
    std::uint64_t now = clock_.now();
    if (now < lastTime_) {
        lastTime_ = now;
        return std::nullopt;
    }
    double elapsed = static_cast<double>(now - lastTime_);
    auto idle = card_.idleMilliseconds();
    auto previousIdle = lastIdle_;
    if (elapsed <= 0) {
        return std::nullopt;
    }
    lastTime_ = now;
    // Stored even when empty, so the first idle reading after a failed one only sets a baseline.
    lastIdle_ = idle;

    double idleTime;
    if (idle) {
        if (!previousIdle) {
            return std::nullopt;
        }
        // Milliseconds to nanoseconds: 400 to 900 gives 500,000,000.
        idleTime = (*idle - *previousIdle) * 1e6;
    } else if (auto busy = card_.busyPercent()) {
        idleTime = (1 - std::clamp(*busy, 0.0, 100.0) / 100) * elapsed;
    } else {
        return std::nullopt;
    }
    idleTime = std::clamp(idleTime, 0.0, elapsed);
    return ActivitySplit{elapsed - idleTime, idleTime};
}

} // namespace rumo::sys
