/*
 * Offers a graphics card's activity and energy as report channels, using the first card found.
 * Registration probes what the card can supply and adds the two sources independently, so either
 * can exist without the other. The state source adds each interval's busy and idle time to running
 * totals, giving the busy part to the clock level nearest the current clock. The energy source
 * passes on a single reading per sample.
 */
#include "Platform/IOReport/LinuxGpuSources.h"

#include <cmath>
#include <memory>
#include <string>

namespace rumo::sys {

void addLinuxGpuSources(IOReport& report, const Root& root, const Clock& clock) {
    auto card = DrmCard::first(root);
    if (!card) {
        return;
    }
    bool activity = card->idleMilliseconds() || card->busyPercent();
    // States need at least one clock level: sampling reads levels_[0] as its first candidate.
    if (activity && !card->clockLevelsMHz().empty()) {
        report.addSource(std::make_unique<LinuxGpuStates>(*card, clock));
    }
    if (auto energy = GpuEnergy::find(root, clock, *card)) {
        report.addSource(std::make_unique<LinuxGpuEnergy>(std::move(*energy)));
    }
}

// Members initialise in declaration order, and levels_ reads card_ while residency_ reads levels_,
// so they must be declared in that order. Slot 0 is for idle time, one more for each level.
LinuxGpuStates::LinuxGpuStates(DrmCard card, const Clock& clock)
    : card_(card)
    , activity_(std::move(card), clock)
    , levels_(card_.clockLevelsMHz())
    , residency_(levels_.size() + 1, 0) {}

std::vector<IOReportChannel> LinuxGpuStates::channels(std::string_view groupName,
                                                      std::optional<std::string_view> subgroupName) {
    if (groupName != group || (subgroupName && *subgroupName != subgroup)) {
        return {};
    }
    IOReportChannel channel;
    channel.group = group;
    channel.subgroup = subgroup;
    channel.name = "GPUPH";
    channel.states = states();
    return {channel};
}

std::vector<IOReportState> LinuxGpuStates::states() const {
    std::vector<IOReportState> states{{"OFF", residency_[0]}};
    for (std::size_t i = 1; i < residency_.size(); ++i) {
        states.push_back({"P" + std::to_string(i), residency_[i]});
    }
    return states;
}

bool LinuxGpuStates::sample(std::vector<IOReportChannel*>& channels, std::size_t sample) {
    (void)sample;
    // Without a new split the totals stay as they are, and the sample still succeeds with them.
    if (auto split = activity_.advance()) {
        std::size_t nearest = 0;
        if (split->busyNanoseconds > 0) {
            auto current = card_.currentMHz();
            if (!current) {
                // Busy time that no level can be named for. The idle part is not credited either, or the
                // next delta would hold this interval's idle time without its busy time.
                return false;
            }
            for (std::size_t i = 1; i < levels_.size(); ++i) {
                // The strict comparison keeps the earlier level on a tie: with levels 300 and 600
                // and a clock of 450, index 0 stays, which is state P1.
                if (std::fabs(levels_[i] - *current) < std::fabs(levels_[nearest] - *current)) {
                    nearest = i;
                }
            }
            // Both totals are changed only past the early return, so a failed sample leaves them
            // untouched.
            residency_[nearest + 1] += std::llround(split->busyNanoseconds);
        }
        residency_[0] += std::llround(split->idleNanoseconds);
    }
    for (auto* channel : channels) {
        channel->states = states();
    }
    return true;
}

LinuxGpuEnergy::LinuxGpuEnergy(GpuEnergy energy)
    : energy_(std::move(energy)) {}

std::vector<IOReportChannel> LinuxGpuEnergy::channels(std::string_view groupName,
                                                      std::optional<std::string_view> subgroupName) {
    // This channel has no subgroup, so it answers when the subgroup is absent or empty and to no
    // other.
    if (groupName != group || (subgroupName && !subgroupName->empty())) {
        return {};
    }
    IOReportChannel channel;
    channel.group = group;
    channel.name = "GPU Energy";
    channel.unit = "uJ";
    channel.format = IOReportChannel::Format::simple;
    return {channel};
}

bool LinuxGpuEnergy::sample(std::vector<IOReportChannel*>& channels, std::size_t sample) {
    (void)sample;
    auto microjoules = energy_.microjoules();
    if (!microjoules) {
        return false;
    }
    for (auto* channel : channels) {
        // Rounded afresh from the full reading each time, so rounding errors do not build up over
        // samples.
        channel->value = std::llround(*microjoules);
    }
    return true;
}

} // namespace rumo::sys
