/*
 * Writes a text report on what the CPU sampler found: its frequency tables, the device tree's
 * CPUs, and the channels of its last delta. It takes no sample of its own, so the channel part
 * reflects the latest rumo_cpu_sampler_update. That part calls the same read_core as the update
 * does, so the table choice it prints is the one the sampler makes.
 */
#include "CRumoSys/Boundary.h"
#include "CRumoSys/cpu/CpuSampler.h"
#include "CRumoSys/cpu/RegistryListing.h"

#include <climits>
#include <cstring>

using rumo::sys::Registry;
using rumo::sys::ReportWriter;

namespace {

// Bounds the CPU lines in the report; children beyond this number are left out.
constexpr std::size_t listedCpus = 128;

void describe_tables(ReportWriter& report, const rumo_cpu_sampler& s) {
    report.append("== CPU frequency\n");
    report.append(
        "frequency tables: looked for voltage-states<N>-sram on the power manager (pmgr), else on the "
        "one device tree node that has them\n");
    if (s.table_count == 0) {
        report.append(" none found\n");
    }
    // Both searches that fill the tables keep only those with at least one step, so `count - 1` is
    // a valid index.
    for (int t = 0; t < s.table_count; ++t) {
        const auto& table = s.tables[t];
        report.append(" table %s voltage-states%d-sram %d steps %.0f-%.0f MHz\n", s.node, table.index,
                      table.count, table.mhz[0], table.mhz[table.count - 1]);
    }
}

// Lists the names on the first pmgr node only, whereas the table search goes through each node of
// that name.
void describe_pmgr(ReportWriter& report, const Registry& registry) {
    for (Registry::Entry entry : registry.matching("AppleARMIODevice")) {
        if (registry.name(entry) == "pmgr") {
            rumo::crumo::describe_names(report, registry, entry);
            return;
        }
    }
    report.append("no AppleARMIODevice node is named pmgr\n");
}

void describe_cpus(ReportWriter& report, const Registry& registry) {
    report.append("cpus in the device tree (-1 where a property is missing):\n");
    auto cpus = registry.fromPath("IODeviceTree:/cpus");
    if (!cpus) {
        report.append(" none\n");
        return;
    }
    auto children = registry.children(*cpus, rumo::sys::deviceTreePlane);
    for (std::size_t i = 0; i < children.size() && i < listedCpus; ++i) {
        Registry::Entry cpu = children[i];
        // A one-letter string for %s. The '?' remains when cluster-type is missing, empty or does
        // not start with A to Z.
        char letter[2] = {'?', 0};
        if (const auto* type = registry.property(cpu, "cluster-type")) {
            if (auto bytes = type->bytes();
                bytes && !bytes->empty() && (*bytes)[0] >= 'A' && (*bytes)[0] <= 'Z') {
                letter[0] = (*bytes)[0];
            }
        }
        report.append(" %s type %s, logical-cpu-id %ld, cpu-id %ld, cluster-id %ld, cluster-core-id %ld\n",
                      registry.name(cpu).c_str(), letter,
                      rumo::crumo::integer_property(registry, cpu, "logical-cpu-id"),
                      rumo::crumo::integer_property(registry, cpu, "cpu-id"),
                      rumo::crumo::integer_property(registry, cpu, "cluster-id"),
                      rumo::crumo::integer_property(registry, cpu, "cluster-core-id"));
    }
}

// Only for channels that are not cores; for a core channel read_core prints the states in the same
// format while it sums them.
void describe_states(ReportWriter& report, const rumo::sys::IOReportChannel& channel) {
    for (std::size_t j = 0; j < channel.states.size(); ++j) {
        const auto& state = channel.states[j];
        // Cuts the state name to 31 characters, as read_core does, and negative residencies print
        // as 0.
        char name[32];
        std::snprintf(name, sizeof name, "%s", state.name.c_str());
        report.append("%s%s %lld", j == 0 ? "" : ", ", name, state.residency < 0 ? 0LL : state.residency);
    }
}

void describe_channels(ReportWriter& report, const rumo_cpu_sampler& s) {
    report.append(
        "channels of IOReport \"CPU Stats\" / \"CPU Core Performance States\" (state and residency):\n");
    // On null the reason is already in the report, so there is nothing to add.
    const auto* channels = rumo::crumo::describe_delta(report, s.states);
    if (!channels) {
        return;
    }
    for (const auto& channel : *channels) {
        rumo_core_freq record{};
        // A name over 31 characters fails the copy and is never parsed. It lands in the else
        // branch, which prints the full name from the channel, as `record.channel` is then empty.
        if (rumo::crumo::copy_channel_name(channel.name, record.channel) &&
            rumo_core_channel_parse(record.channel, &record.kind, &record.index)) {
            report.append(" %s kind %c index %d: ", record.channel, record.kind, record.index);
            // Passing the report makes read_core append the states, so this call must stay between
            // the line's start above and its ending below.
            const auto* table = rumo::crumo::read_core(s, channel, record, &report);
            if (table) {
                report.append("; %d active states, table voltage-states%d-sram\n", record.steps,
                              table->index);
            } else {
                // Several tables can have the right number of steps and still give no result, when
                // their values differ and none has the index preferred for this kind. The two
                // counts tell that case from one where no table fits.
                report.append("; %d active states, no table (%d of %d tables have that many steps)\n",
                              record.steps, record.fitting, record.tables);
            }
        } else {
            report.append(" %s not a core channel: ", channel.name.c_str());
            describe_states(report, channel);
            report.append("\n");
        }
    }
}

} // namespace

extern "C" int32_t rumo_cpu_sampler_describe(rumo_cpu_sampler* s, char* out, int32_t len) noexcept {
    return rumo::crumo::guarded<int32_t>(-1, [&]() -> int32_t {
        // A length of at least 1 is required before the writer is given the buffer.
        if (!s || !out || len < 1) {
            return -1;
        }
        ReportWriter report(out, len);
        describe_tables(report, *s);
        int listed = rumo::crumo::describe_properties(report, *s->registry, "voltage-states");
        // The pmgr names are added when the sampler holds no table or the listing above found no
        // matching property, the cases where the reader needs to see what the node offers instead.
        if (s->table_count == 0 || listed == 0) {
            describe_pmgr(report, *s->registry);
        }
        describe_cpus(report, *s->registry);
        describe_channels(report, *s);
        return report.finish();
    });
}
