#pragma once
// One provider of IOReport channel groups. The Linux back ends and the scripted replay implement it; other
// areas add theirs to the context's IOReport (see LinuxIOReport.h).

#include "Platform/IOReport/IOReportChannel.h"

#include <optional>
#include <string_view>
#include <vector>

namespace rumo::sys {

class IOReportSource {
public:
    virtual ~IOReportSource() = default;
    // The channels it has in `group`, of every subgroup when `subgroup` is absent; values are not read.
    virtual std::vector<IOReportChannel> channels(std::string_view group,
                                                  std::optional<std::string_view> subgroup) = 0;
    // Whether a subscription to these channels (all its own) may be made.
    virtual bool subscribe(const std::vector<IOReportChannel>& channels) {
        (void)channels;
        return true;
    }
    // Fills the cumulative values of `channels` (all its own, in subscription order) as of now. `sample`
    // counts the subscription's samples from 0. False when the sample cannot be taken.
    virtual bool sample(std::vector<IOReportChannel*>& channels, std::size_t sample) = 0;
};

} // namespace rumo::sys
