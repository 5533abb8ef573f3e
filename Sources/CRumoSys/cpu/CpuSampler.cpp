/*
 * Measures how fast each CPU core runs by weighting frequency tables with the time spent in each
 * performance state. Creation looks up the tables once, first on the power manager and then
 * elsewhere in the device tree, and takes a baseline sample. Each update reads the change since
 * the last sample, lets read_core match every core channel to a table by its number of steps, and
 * sorts the records by channel name. A sampler without tables still works and reports active
 * shares, with frequencies of -1.
 */
#include "CRumoSys/cpu/CpuSampler.h"

#include "CRumoSys/Boundary.h"
#include "Platform/SysContext.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

using rumo::sys::IOReportChannel;
using rumo::sys::Registry;

namespace rumo::crumo {

namespace {

constexpr const char* cpuGroup = "CPU Stats";
constexpr const char* cpuSubgroup = "CPU Core Performance States";
constexpr int maxTableIndex = 64;

void set_node(rumo_cpu_sampler& s, const std::string& name) {
    std::snprintf(s.node, sizeof s.node, "%s", name.c_str());
}

// Tables of the power manager: voltage-states0-sram to voltage-states63-sram of every "pmgr" device.
void find_pmgr_tables(rumo_cpu_sampler& s) {
    for (Registry::Entry entry : s.registry->matching("AppleARMIODevice")) {
        if (s.registry->name(entry) != "pmgr") {
            continue;
        }
        for (int n = 0; n < maxTableIndex && s.table_count < maxTables; ++n) {
            char name[40];
            std::snprintf(name, sizeof name, "voltage-states%d-sram", n);
            // Reads straight into the next free slot, which counts only once `table_count` moves
            // past it; a failed read is overwritten by the next attempt. The loop condition keeps
            // the slot inside the array.
            auto& table = s.tables[s.table_count];
            table.count = read_frequencies(*s.registry, entry, name, table.mhz);
            if (table.count > 0) {
                table.index = n;
                ++s.table_count;
            }
        }
        if (s.table_count > 0) {
            set_node(s, "pmgr");
        }
        if (s.table_count == maxTables) {
            return;
        }
    }
}

// Tables of the one device-tree node that has any; two such nodes give none, as nothing tells them apart.
void find_tree_tables(rumo_cpu_sampler& s) {
    std::vector<rumo_freq_table> found;
    std::string node;
    int nodes = 0;
    s.registry->walk(sys::deviceTreePlane, [&](Registry::Entry entry) {
        bool hasTables = false;
        for (const auto& [name, value] : s.registry->properties(entry)) {
            int index = sram_table_index(name.c_str());
            if (index < 0) {
                continue;
            }
            rumo_freq_table table{};
            table.count = frequencies_from(&value, table.mhz);
            if (table.count <= 0) {
                continue;
            }
            // A node is counted at its first usable table, so one whose properties match by name
            // but hold no frequencies does not make the search ambiguous.
            if (!hasTables) {
                hasTables = true;
                ++nodes;
                node = s.registry->name(entry);
            }
            // Once a second node turns up the result is discarded anyway, so nothing more is
            // collected. The size limit is what lets the copy below fit in `s.tables`.
            if (nodes == 1 && found.size() < static_cast<std::size_t>(maxTables)) {
                table.index = index;
                found.push_back(table);
            }
        }
    });
    if (nodes != 1) {
        return;
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const rumo_freq_table& a, const rumo_freq_table& b) { return a.index < b.index; });
    std::copy(found.begin(), found.end(), s.tables);
    s.table_count = static_cast<int32_t>(found.size());
    set_node(s, node);
}

bool same_values(const rumo_freq_table& a, const rumo_freq_table& b) {
    // The counts are compared first, so memcmp covers only entries that both tables have filled.
    return a.count == b.count &&
           std::memcmp(a.mhz, b.mhz, sizeof(double) * static_cast<std::size_t>(a.count)) == 0;
}

} // namespace

bool copy_channel_name(const std::string& name, char out[32]) {
    std::memset(out, 0, 32);
    // Leaves room for the terminating NUL. Refusing beats cutting: a name ending in PCPU12 that
    // lost its last character would parse as core 1.
    if (name.size() > 31) {
        return false;
    }
    std::memcpy(out, name.data(), name.size());
    return true;
}

// Fills the record's active share, step counts and frequencies from one channel's delta, and
// returns the table it used. Null means no table could be chosen: both frequencies are then -1,
// but the other fields still hold. With a report it also appends each state as it goes.
const rumo_freq_table* read_core(const rumo_cpu_sampler& s, const IOReportChannel& channel,
                                 rumo_core_freq& record, sys::ReportWriter* report) {
    long long total = 0;
    long long active = 0;
    long long residencies[maxFrequencies];
    int kept = 0;
    int steps = 0;
    for (std::size_t j = 0; j < channel.states.size(); ++j) {
        const auto& state = channel.states[j];
        long long residency = state.residency < 0 ? 0 : state.residency;
        char name[32];
        std::snprintf(name, sizeof name, "%s", state.name.c_str());
        if (report) {
            report->append("%s%s %lld", j == 0 ? "" : ", ", name, residency);
        }
        // Residencies are sums of nanoseconds; saturate rather than overflow on a hostile channel.
        total = __builtin_add_overflow(total, residency, &total) ? LLONG_MAX : total;
        if (!is_idle_state(name)) {
            active = __builtin_add_overflow(active, residency, &active) ? LLONG_MAX : active;
            // Residencies beyond the array are dropped while `steps` goes on counting, so the
            // check after the loop can tell that there were too many.
            if (kept < maxFrequencies) {
                residencies[kept++] = residency;
            }
            ++steps;
        }
    }
    record.steps = steps;
    record.tables = s.table_count;
    // -1 marks a channel with no residency at all, as distinct from 0, a core that was idle
    // throughout.
    record.active = total > 0 ? static_cast<double>(active) / static_cast<double>(total) : -1;
    record.mhz = -1;
    record.max_mhz = -1;
    record.fitting = 0;
    if (steps > maxFrequencies) {
        return nullptr;
    }

    const rumo_freq_table* first = nullptr;
    bool allSame = true;
    const rumo_freq_table* preferred = nullptr;
    // The kind decides only when fitting tables differ: P then takes the table with index 5 and E
    // the one with index 1. Other kinds have no preference and get no frequency.
    const int preferredIndex = record.kind == 'P' ? 5 : record.kind == 'E' ? 1 : -1;
    for (int t = 0; t < s.table_count; ++t) {
        const auto& table = s.tables[t];
        // The state names carry no frequency here, so the number of non-idle states is the only
        // link between a channel and a table.
        if (table.count != steps) {
            continue;
        }
        ++record.fitting;
        if (!first) {
            first = &table;
        } else if (!same_values(*first, table)) {
            allSame = false;
        }
        if (!preferred && preferredIndex >= 0 && table.index == preferredIndex) {
            preferred = &table;
        }
    }
    // With no fitting table there is nothing the tables could agree on.
    const rumo_freq_table* used = first == nullptr ? nullptr : allSame ? first : preferred;
    if (!used) {
        return nullptr;
    }
    // A table in use has as many entries as there are steps, and at least one, so this index is
    // valid. The last entry is taken as the maximum.
    record.max_mhz = used->mhz[steps - 1];
    // An idle core has no weights, and dividing by `active` would be a division by zero; it gets
    // the table's first entry.
    if (active == 0) {
        record.mhz = used->mhz[0];
    } else {
        double weighted = 0;
        for (int j = 0; j < steps; ++j) {
            weighted += static_cast<double>(residencies[j]) * used->mhz[j];
        }
        // Residencies 100 and 300 at 1000 and 2000 MHz give 700000 / 400 = 1750 MHz. With 400 more
        // in an idle state the frequency stays the same and the active share is 0.5.
        record.mhz = weighted / static_cast<double>(active);
    }
    return used;
}

} // namespace rumo::crumo

using namespace rumo::crumo;

extern "C" rumo_cpu_sampler* rumo_cpu_sampler_create(void) noexcept {
    // The unique_ptr frees the half-built sampler if a step throws. On success the caller owns the
    // result and must pass it to rumo_cpu_sampler_destroy.
    return rumo::crumo::guarded<rumo_cpu_sampler*>(nullptr, [&]() -> rumo_cpu_sampler* {
        auto s = std::make_unique<rumo_cpu_sampler>();
        auto& context = rumo::sys::SysContext::current();
        s->registry = context.registry();
        s->ioreport = context.ioreport();
        find_pmgr_tables(*s);
        if (s->table_count == 0) {
            find_tree_tables(*s);
        }
        // A refused subscription does not fail creation; it shows later, as -1 from each update.
        s->states.subscribe(*s->ioreport,
                            s->ioreport->copyChannelsInGroup(cpuGroup, std::string_view(cpuSubgroup)));
        return s.release();
    });
}

extern "C" void rumo_cpu_sampler_destroy(rumo_cpu_sampler* sampler) noexcept {
    delete sampler;
}

extern "C" int32_t rumo_cpu_sampler_update(rumo_cpu_sampler* s, rumo_core_freq* out, int32_t max) noexcept {
    return rumo::crumo::guarded<int32_t>(-1, [&]() -> int32_t {
        // Sampling comes before the output is looked at, so a call with no room for records still
        // moves the baseline. The delta is tested separately because read also succeeds when it
        // had no previous sample to compare with.
        if (!s || !s->states.read(*s->ioreport) || !s->states.delta) {
            return -1;
        }

        if (!out || max < 0) {
            max = 0;
        }
        int32_t filled = 0;
        for (const auto& channel : s->states.delta->channels) {
            if (filled >= max) {
                break;
            }
            rumo_core_freq& record = out[filled];
            // A slot whose channel is skipped is reused by the next one, so it is cleared each
            // time. Slots past the returned count may hold leftovers.
            std::memset(&record, 0, sizeof record);
            if (!copy_channel_name(channel.name, record.channel) ||
                !rumo_core_channel_parse(record.channel, &record.kind, &record.index)) {
                continue;
            }
            read_core(*s, channel, record, nullptr);
            ++filled;
        }
        // Sorting follows the cut at `max`, so a short buffer gets the first cores in IOReport's
        // order, not the lowest names.
        std::stable_sort(out, out + filled, [](const rumo_core_freq& a, const rumo_core_freq& b) {
            return rumo_core_channel_compare(a.channel, b.channel) < 0;
        });
        return filled;
    });
}
