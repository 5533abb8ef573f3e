#pragma once
// A subscription to some IOReport channels and its last sample, so that each read yields what changed since
// the one before. The CPU and GPU samplers read their performance states (and the GPU its energy) this way.

#include "Platform/IOReport/IOReport.h"
#include "Platform/ReportWriter/ReportWriter.h"

#include <optional>
#include <vector>

namespace rumo::crumo {

struct ChannelSubscription {
    std::optional<sys::IOReportSubscription> subscription; // its channels are the subscribed ones
    std::optional<sys::IOReportSample> previous;
    std::optional<sys::IOReportSample> delta; // of the last read that got a sample

    // Subscribes to `channels` and takes the first sample; no subscription when IOReport refuses them.
    void subscribe(sys::IOReport& ioreport, const std::vector<sys::IOReportChannel>& channels);
    // Samples again and keeps the change since the previous sample as `delta` (none on the first). False,
    // leaving `delta` as it was, without a subscription or when the sample fails.
    bool read(sys::IOReport& ioreport);
};

// The channels of the last delta, or null once it has appended the line that says why there are none.
const std::vector<sys::IOReportChannel>* describe_delta(sys::ReportWriter& report,
                                                        const ChannelSubscription& channels);

} // namespace rumo::crumo
