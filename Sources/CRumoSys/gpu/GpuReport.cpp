// The GPU's diagnostic report: where the performance-state table came from and what IOReport delivered.

#include "CRumoSys/Boundary.h"
#include "CRumoSys/cpu/RegistryListing.h"
#include "CRumoSys/gpu/GpuSampler.h"
#include "Platform/ReportWriter/ReportWriter.h"

#include <algorithm>
#include <cstdio>
#include <string>

using rumo::sys::IOReportChannel;
using rumo::sys::Registry;
using rumo::sys::ReportWriter;

namespace {

// Bounds how many channels are written out state by state; describe_channels adds a count of those
// past it.
constexpr std::size_t listedChannels = 48;
constexpr std::size_t maxNameList = 255;

// Works from what find_table stored at creation and does not read the registry again, so it shows
// the table the frequencies are computed from.
void describe_table(ReportWriter& report, const rumo_gpu_sampler& s) {
    report.append("== GPU frequency\n");
    report.append("frequency table: looked for perf-states on the GPU's node (sgx), else on the node the "
                  "graphics driver is attached to\n");
    if (s.count <= 0) {
        report.append(" none found\n");
        return;
    }
    // The range is searched for, not taken from the two ends, so it holds whatever order the node
    // lists its values in. The return above keeps the range non-empty, which the dereferences
    // below need.
    auto [low, high] = std::minmax_element(s.mhz, s.mhz + s.count);
    report.append(" table %s perf-states %d values %.0f-%.0f MHz\n", s.node, s.count, *low, *high);
    report.append(" values in order, the n-th for the n-th active state:");
    for (int i = 0; i < s.count; ++i) {
        report.append(" %.0f", s.mhz[i]);
    }
    report.append("\n");
    if (s.declared < 0) {
        // Example: 16 declared and 30 listed leave a count of 15, and 16 == 15 + 1 leads here.
        // With 20 listed, 15 does not divide them, so all 20 are kept and the last branch reports
        // it.
        report.append(" the node has no perf-state-count; all %d values it lists are kept\n", s.listed);
    } else if (s.declared == s.count + 1) {
        report.append(
            " the node declares %d states (perf-state-count): one powered down and these %d, of the "
            "%d values it lists\n",
            s.declared, s.count, s.listed);
    } else {
        report.append(
            " the node declares %d states (perf-state-count), which does not divide the %d values it "
            "lists; all are kept\n",
            s.declared, s.listed);
    }
}

void describe_driver(ReportWriter& report, const rumo_gpu_sampler& s, int listed) {
    auto driver = rumo::crumo::gpu_driver_node(*s.registry);
    if (!driver) {
        report.append("no graphics driver (IOAccelerator) with a parent node\n");
        return;
    }
    report.append("the graphics driver is attached to node %s\n", s.registry->name(*driver).c_str());
    // The driver node's property names are added when no table was found or no perf-state
    // properties were written, to show what the node does offer.
    if (s.count <= 0 || listed == 0) {
        rumo::crumo::describe_names(report, *s.registry, *driver);
    }
}

// Appends `name` to a ", "-joined list that stays within maxNameList bytes.
void add_name(std::string& list, const char* name) {
    // The candidate is measured before it replaces the list, so a name goes in whole or not at
    // all. At 250 bytes a 3-byte name still fits (255), a 4-byte one is dropped, and a shorter one
    // after it can still be added.
    std::string next = list.empty() ? name : list + ", " + name;
    if (next.size() <= maxNameList) {
        list = std::move(next);
    }
}

// Repeats the pairing made by rumo_gpu_frequency: idle states are passed over and the others take
// table values in order. The two must stay in step, or the report would explain a different
// result.
void describe_channel(ReportWriter& report, const rumo_gpu_sampler& s, const IOReportChannel& channel) {
    report.append(" %.63s: ", channel.name.c_str());
    int active = 0;
    int beyond = 0;
    std::string beyondNames;
    std::string usedNames;
    std::size_t states = std::min<std::size_t>(channel.states.size(), rumo::crumo::maxGpuStates);
    for (std::size_t j = 0; j < states; ++j) {
        const auto& state = channel.states[j];
        // Cut to 31 bytes as in rumo_gpu_sampler_update, so is_idle_state judges the same text in
        // both.
        char name[32];
        std::snprintf(name, sizeof name, "%s", state.name.c_str());
        long long residency = state.residency < 0 ? 0 : state.residency;
        report.append("%s%s %lld", j == 0 ? "" : ", ", name, residency);
        if (rumo::crumo::is_idle_state(name)) {
            continue;
        }
        // Before its increment, `active` is this state's position in the table: with 15 values the
        // 16th active state arrives here with 15 and has none.
        if (active >= s.count) {
            ++beyond;
            add_name(beyondNames, name);
            if (residency > 0) {
                add_name(usedNames, name);
            }
        }
        ++active;
    }
    report.append("; %d active states", active);
    // Without a table every active state would count as beyond it, hence the check on s.count.
    if (channel.name == "GPUPH" && s.count > 0 && beyond > 0) {
        report.append(", %d beyond the table's %d values (%s), ", beyond, s.count, beyondNames.c_str());
        if (!usedNames.empty()) {
            report.append("used in this sample: %s, so it has no frequency", usedNames.c_str());
        } else {
            report.append("none used in this sample, so the others are read from the table in order");
        }
    }
    report.append("\n");
}

void describe_channels(ReportWriter& report, const rumo_gpu_sampler& s) {
    report.append(
        "channels of IOReport \"GPU Stats\" / \"GPU Performance States\" (state and residency; rumo "
        "reads GPUPH):\n");
    const auto* found = rumo::crumo::describe_delta(report, s.states);
    if (!found) {
        return;
    }
    const auto& channels = *found;
    for (std::size_t i = 0; i < channels.size() && i < listedChannels; ++i) {
        describe_channel(report, s, channels[i]);
    }
    if (channels.size() > listedChannels) {
        report.append(" and %ld more channels\n", static_cast<long>(channels.size() - listedChannels));
    }
}

} // namespace

extern "C" int32_t rumo_gpu_sampler_describe(rumo_gpu_sampler* s, char* out, int32_t len) noexcept {
    return rumo::crumo::guarded<int32_t>(-1, [&]() -> int32_t {
        if (!s || !out || len < 1) {
            return -1;
        }
        ReportWriter report(out, len);
        describe_table(report, *s);
        // Has to run before describe_driver, which uses the number of nodes written to decide
        // whether to list names.
        int listed = rumo::crumo::describe_properties(report, *s->registry, "perf-state");
        describe_driver(report, *s, listed);
        describe_channels(report, *s);
        return report.finish();
    });
}
