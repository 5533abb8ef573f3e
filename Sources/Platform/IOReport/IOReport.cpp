/*
 * Routes channel requests to the sources that own the channels and merges their answers. Discovery
 * stamps each channel with its source's index; subscribing and sampling use that stamp to sort
 * channels back into one batch per source. A caller therefore discovers, subscribes, samples at
 * least twice and then subtracts the two samples. A failure in one source fails the whole
 * subscription or sample, so no partly filled result is returned.
 */
#include "Platform/IOReport/IOReport.h"

#include <climits>

namespace rumo::sys {

namespace {
// Replayed or hand-written counters may be anything; a difference must not overflow.
long long difference(long long now, long long before) {
    long long out = 0;
    // Subtraction overflows only when the operands differ in sign, so comparing them tells which
    // end to clamp to: LLONG_MAX minus -1 gives LLONG_MAX.
    if (__builtin_sub_overflow(now, before, &out)) {
        return now < before ? LLONG_MIN : LLONG_MAX;
    }
    return out;
}
} // namespace

// Null is ignored. Sources are only appended, because a channel's stamp is a position in this
// vector and reordering or removal would send it to the wrong source.
void IOReport::addSource(std::unique_ptr<IOReportSource> source) {
    if (source) {
        sources_.push_back(std::move(source));
    }
}

std::vector<IOReportChannel> IOReport::copyChannelsInGroup(std::string_view group,
                                                           std::optional<std::string_view> subgroup) {
    std::vector<IOReportChannel> out;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        for (auto& channel : sources_[i]->channels(group, subgroup)) {
            channel.source = i;
            out.push_back(std::move(channel));
        }
    }
    return out;
}

std::optional<IOReportSubscription>
IOReport::createSubscription(const std::vector<IOReportChannel>& channels) {
    std::vector<std::vector<IOReportChannel>> perSource(sources_.size());
    for (const auto& channel : channels) {
        // The stamp comes from the caller's copy, so it is checked before it is used as an index.
        if (channel.source >= sources_.size()) {
            return std::nullopt;
        }
        perSource[channel.source].push_back(channel);
    }
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (!perSource[i].empty() && !sources_[i]->subscribe(perSource[i])) {
            return std::nullopt;
        }
    }
    return IOReportSubscription{channels, 0};
}

std::optional<IOReportSample> IOReport::createSamples(IOReportSubscription& subscription) {
    // Works on a copy, leaving the subscription's own channels untouched. The pointers gathered
    // below point into this copy, so its vector must not be resized until the sources have filled
    // it.
    IOReportSample sample{subscription.channels};
    std::vector<std::vector<IOReportChannel*>> perSource(sources_.size());
    for (auto& channel : sample.channels) {
        if (channel.source >= sources_.size()) {
            return std::nullopt;
        }
        perSource[channel.source].push_back(&channel);
    }
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (!perSource[i].empty() && !sources_[i]->sample(perSource[i], subscription.samplesTaken)) {
            return std::nullopt;
        }
    }
    // Counted only after every source has succeeded, so a retry after a failure passes the same
    // sample number again.
    ++subscription.samplesTaken;
    return sample;
}

IOReportSample IOReport::createSamplesDelta(const IOReportSample& previous, const IOReportSample& current) {
    IOReportSample delta;
    for (std::size_t i = 0; i < current.channels.size(); ++i) {
        const auto& now = current.channels[i];
        const IOReportChannel* before = nullptr;
        auto same = [&](const IOReportChannel& c) {
            return c.name == now.name && c.group == now.group && c.subgroup == now.subgroup;
        };
        // Channels usually keep their places, so look there first.
        if (i < previous.channels.size() && same(previous.channels[i])) {
            before = &previous.channels[i];
        } else {
            for (const auto& c : previous.channels) {
                if (same(c)) {
                    before = &c;
                    break;
                }
            }
        }
        // A channel without a base is left out, since its cumulative value would look like a
        // change.
        if (!before) {
            continue;
        }
        IOReportChannel d = now;
        d.value = difference(now.value, before->value);
        for (std::size_t j = 0; j < d.states.size(); ++j) {
            if (j < before->states.size()) {
                d.states[j].residency = difference(d.states[j].residency, before->states[j].residency);
            }
        }
        delta.channels.push_back(std::move(d));
    }
    return delta;
}

} // namespace rumo::sys
