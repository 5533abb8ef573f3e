/*
 * Keeps a running baseline of IOReport samples and turns each new one into the change since the
 * last. subscribe comes first and takes the baseline; each successful read then moves it forward,
 * and describe_delta looks at the stored result without sampling.
 */
#include "CRumoSys/cpu/ChannelSubscription.h"

namespace rumo::crumo {

void ChannelSubscription::subscribe(sys::IOReport& ioreport,
                                    const std::vector<sys::IOReportChannel>& channels) {
    subscription = ioreport.createSubscription(channels);
    if (subscription) {
        previous = ioreport.createSamples(*subscription);
    }
}

bool ChannelSubscription::read(sys::IOReport& ioreport) {
    if (!subscription) {
        return false;
    }
    auto sample = ioreport.createSamples(*subscription);
    if (!sample) {
        return false;
    }
    std::optional<sys::IOReportSample> next;
    if (previous) {
        next = sys::IOReport::createSamplesDelta(*previous, *sample);
    }
    // The delta is computed before this move because it needs both samples. A failed sample
    // returns earlier and keeps the old baseline, so the next delta covers the longer span.
    previous = std::move(sample);
    delta = std::move(next);
    return true;
}

// The returned pointer refers into `channels` and holds only until the next read replaces the
// delta.
const std::vector<sys::IOReportChannel>* describe_delta(sys::ReportWriter& report,
                                                        const ChannelSubscription& channels) {
    if (!channels.subscription) {
        report.append(" IOReport gave no subscription to the group\n");
        return nullptr;
    }
    if (!channels.delta) {
        report.append(" no sample yet\n");
        return nullptr;
    }
    if (channels.delta->channels.empty()) {
        report.append(" the group has no channels\n");
        return nullptr;
    }
    return &channels.delta->channels;
}

} // namespace rumo::crumo
