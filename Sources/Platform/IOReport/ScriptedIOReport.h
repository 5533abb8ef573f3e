#pragma once
// An IOReport source that replays written samples, one per sample of a subscription (the first sample of
// every subscription is the first block). A script holds samples separated by lines "--"; in each sample a
// line
//   NAME: STATE residency, STATE residency, ...   is a state channel (cumulative residencies)
//   NAME = value unit                             is a simple channel ("GPU Energy = 1200 uJ")
// "no subscription" on a line of its own makes subscriptions to the group fail; '#' starts a comment.
// The channel list is the first sample's. Past the last sample, sampling fails.

#include "Platform/IOReport/IOReportSource.h"
#include "Platform/Root.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rumo::sys {

class ScriptedIOReport final : public IOReportSource {
public:
    void addGroup(std::string group, std::string subgroup, std::string_view script);
    // rumo/ioreport/<group>/<subgroup>: one script file per subgroup.
    static std::unique_ptr<ScriptedIOReport> fromDirectory(const Root& root, std::string_view directory);

    std::vector<IOReportChannel> channels(std::string_view group,
                                          std::optional<std::string_view> subgroup) override;
    bool subscribe(const std::vector<IOReportChannel>& channels) override;
    bool sample(std::vector<IOReportChannel*>& channels, std::size_t sample) override;

private:
    struct Group {
        std::string group;
        std::string subgroup;
        bool refuses = false;
        std::vector<std::vector<IOReportChannel>> samples;
    };
    const Group* find(const IOReportChannel& channel) const;
    std::vector<Group> groups_;
};

} // namespace rumo::sys
