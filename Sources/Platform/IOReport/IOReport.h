#pragma once
// IOReport: find a group's channels, subscribe to them, take samples and form deltas between two samples.
// Channels come from the sources added to it (a channel remembers which); the context holds one instance.

#include "Platform/IOReport/IOReportChannel.h"
#include "Platform/IOReport/IOReportSource.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace rumo::sys {

struct IOReportSubscription {
    std::vector<IOReportChannel> channels; // what the subscription reports
    std::size_t samplesTaken = 0;
};

class IOReport {
public:
    void addSource(std::unique_ptr<IOReportSource> source);

    // Every source's channels in the group (all subgroups when `subgroup` is absent), sources in the order
    // added.
    std::vector<IOReportChannel> copyChannelsInGroup(std::string_view group,
                                                     std::optional<std::string_view> subgroup = std::nullopt);
    // Nothing when a source refuses or a channel names no source.
    std::optional<IOReportSubscription> createSubscription(const std::vector<IOReportChannel>& channels);
    // The subscription's channels with their cumulative values; nothing when any source fails.
    std::optional<IOReportSample> createSamples(IOReportSubscription& subscription);
    // Per channel of `current` that `previous` also holds (same name, group and subgroup): the residency and
    // value differences, states matched by position.
    static IOReportSample createSamplesDelta(const IOReportSample& previous, const IOReportSample& current);

private:
    std::vector<std::unique_ptr<IOReportSource>> sources_;
};

} // namespace rumo::sys
