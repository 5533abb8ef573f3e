/*
 * Turns written scripts into canned samples and plays them back by sample number. Parsing happens
 * once, when a group is added; after that the groups are just looked up. channels() hands out the
 * first block's channels stripped of readings, subscribe() checks that their groups exist and do
 * not refuse, and sample() fills the caller's channels from the block with the requested number.
 * Channels are matched back to their script by group, subgroup and name, so a caller must leave
 * those three unchanged between the calls.
 */
#include "Platform/IOReport/ScriptedIOReport.h"

#include "Platform/Text/TextScan.h"

#include <algorithm>
#include <charconv>

namespace rumo::sys {

namespace {

// The whole text has to be a number: "30" gives 30, while "30x", an empty text or a value too
// large for long long gives nothing.
std::optional<long long> number(std::string_view text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "IDLE 30, V0 20": each item is a name, a space and a residency.
std::vector<IOReportState> states(std::string_view text) {
    std::vector<IOReportState> out;
    while (!trimBlanks(text).empty()) {
        auto comma = text.find(',');
        auto item = trimBlanks(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // The last space splits the item, so a state name may itself hold spaces: "LOW POWER 30"
        // becomes "LOW POWER" with 30. An item without a space, or with a residency that is not a
        // number, is dropped and the rest of the line still counts.
        auto space = item.rfind(' ');
        if (space == std::string_view::npos) {
            continue;
        }
        if (auto residency = number(trimBlanks(item.substr(space + 1)))) {
            out.push_back({std::string(trimBlanks(item.substr(0, space))), *residency});
        }
    }
    return out;
}

} // namespace

void ScriptedIOReport::addGroup(std::string group, std::string subgroup, std::string_view script) {
    // The group starts with one empty block, so lines before any separator have a place to go and
    // samples.back() and samples.front() are valid even for an empty script.
    Group g{std::move(group), std::move(subgroup), false, {{}}};
    while (!script.empty()) {
        auto line = trimBlanks(takeLine(script));
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line == "--") {
            g.samples.emplace_back();
            continue;
        }
        // Applies to the whole group wherever the line stands, not just to the block it is in.
        if (line == "no subscription") {
            g.refuses = true;
            continue;
        }
        IOReportChannel channel;
        channel.group = g.group;
        channel.subgroup = g.subgroup;
        // The colon is tested first, so a line that holds one is read as a state channel even if "
        // = " also occurs in it.
        if (auto colon = line.find(':'); colon != std::string_view::npos) {
            channel.name = std::string(trimBlanks(line.substr(0, colon)));
            channel.states = states(line.substr(colon + 1));
        } else if (auto equals = line.find(" = "); equals != std::string_view::npos) {
            channel.format = IOReportChannel::Format::simple;
            channel.name = std::string(trimBlanks(line.substr(0, equals)));
            // For "GPU Energy = 1200 uJ" the rest is "1200 uJ": the space at 4 gives the value
            // 1200 and the unit "uJ". A value that does not parse becomes 0, and without a space
            // the unit stays empty.
            auto rest = trimBlanks(line.substr(equals + 3));
            auto space = rest.find(' ');
            channel.value = number(rest.substr(0, space)).value_or(0);
            channel.unit =
                space == std::string_view::npos ? std::string() : std::string(trimBlanks(rest.substr(space)));
        } else {
            continue;
        }
        g.samples.back().push_back(std::move(channel));
    }
    if (g.samples.back().empty() && g.samples.size() > 1) {
        g.samples.pop_back(); // a trailing separator
    }
    groups_.push_back(std::move(g));
}

std::unique_ptr<ScriptedIOReport> ScriptedIOReport::fromDirectory(const Root& root,
                                                                  std::string_view directory) {
    auto report = std::make_unique<ScriptedIOReport>();
    auto groups = root.list(directory);
    // Sorting here and for the subgroups makes the order of groups_, and so of the channel list,
    // follow the names instead of the directory's listing order.
    std::sort(groups.begin(), groups.end());
    for (const auto& group : groups) {
        std::string groupPath = std::string(directory) + "/" + group;
        auto subgroups = root.list(groupPath);
        std::sort(subgroups.begin(), subgroups.end());
        for (const auto& subgroup : subgroups) {
            if (auto script = root.read(groupPath + "/" + subgroup)) {
                report->addGroup(group, subgroup, *script);
            }
        }
    }
    return report;
}

std::vector<IOReportChannel> ScriptedIOReport::channels(std::string_view group,
                                                        std::optional<std::string_view> subgroup) {
    std::vector<IOReportChannel> out;
    for (const auto& g : groups_) {
        if (g.group == group && (!subgroup || g.subgroup == *subgroup)) {
            for (auto channel : g.samples.front()) {
                // The list describes channels and carries no readings. Name, format and unit stay;
                // states and value are filled in by sample().
                channel.states.clear();
                channel.value = 0;
                out.push_back(std::move(channel));
            }
        }
    }
    return out;
}

const ScriptedIOReport::Group* ScriptedIOReport::find(const IOReportChannel& channel) const {
    for (const auto& g : groups_) {
        if (g.group == channel.group && g.subgroup == channel.subgroup) {
            return &g;
        }
    }
    return nullptr;
}

// One unknown or refusing group fails the whole subscription. An empty list succeeds.
bool ScriptedIOReport::subscribe(const std::vector<IOReportChannel>& channels) {
    for (const auto& channel : channels) {
        const Group* g = find(channel);
        if (!g || g->refuses) {
            return false;
        }
    }
    return true;
}

bool ScriptedIOReport::sample(std::vector<IOReportChannel*>& channels, std::size_t sample) {
    for (auto* channel : channels) {
        const Group* g = find(*channel);
        // Running past the last block fails instead of repeating it, which is how a script ends.
        if (!g || sample >= g->samples.size()) {
            return false;
        }
        const auto& block = g->samples[sample];
        auto it = std::find_if(block.begin(), block.end(),
                               [&](const IOReportChannel& c) { return c.name == channel->name; });
        // A channel from the first block that is absent from this one fails the sample; channels
        // earlier in the list have been overwritten by then.
        if (it == block.end()) {
            return false;
        }
        channel->states = it->states;
        channel->value = it->value;
        channel->unit = it->unit;
    }
    return true;
}

} // namespace rumo::sys
