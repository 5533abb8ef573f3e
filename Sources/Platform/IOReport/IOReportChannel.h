#pragma once
// IOReport's values: channels of a group and subgroup, each either a list of states with residencies or one
// integer with a unit label. Samples hold cumulative values; a delta holds what changed between two samples.

#include <cstddef>
#include <string>
#include <vector>

namespace rumo::sys {

struct IOReportState {
    std::string name;
    long long residency = 0;
    bool operator==(const IOReportState&) const = default;
};

struct IOReportChannel {
    enum class Format { state, simple };
    std::string group;
    std::string subgroup;
    std::string name;
    std::string unit; // unit label of a simple channel ("uJ")
    Format format = Format::state;
    std::vector<IOReportState> states;
    long long value = 0;    // a simple channel's integer
    std::size_t source = 0; // which source answers it; set by IOReport
    bool operator==(const IOReportChannel&) const = default;
};

// A sample or a delta: its "IOReportChannels".
struct IOReportSample {
    std::vector<IOReportChannel> channels;
};

} // namespace rumo::sys
