/*
 * Counts notices in spans and, when one span exceeds the limit, calls stop and starts a timer that
 * resets the count and calls resume.
 */
#include "RumoApp/PanelWindow/NoticeFlood.h"

namespace rumo::app {

NoticeFlood::NoticeFlood(std::function<void()> stop, std::function<void()> resume)
    : stop_(std::move(stop))
    , resume_(std::move(resume)) {
    pause_.setSingleShot(true);
    pause_.setInterval(pause);
    connect(&pause_, &QTimer::timeout, this, [this] {
        count_ = 0;
        spanStart_ = std::chrono::steady_clock::now();
        resume_();
    });
}

bool NoticeFlood::heard() {
    if (pause_.isActive()) {
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - spanStart_ >= span) {
        spanStart_ = now;
        count_ = 0;
    }
    // The 2000th notice of a span changes nothing; the 2001st starts the pause but is itself still
    // accepted.
    if (++count_ > limit) {
        pause_.start();
        stop_();
    }
    return true;
}

} // namespace rumo::app
