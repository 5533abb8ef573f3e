#pragma once
// The CPU frequency sampler behind the opaque handle: the frequency tables found at creation, the IOReport
// subscription, and the last sample and delta.

#include "CRumoSys/cpu/ChannelSubscription.h"
#include "CRumoSys/cpu/FrequencyTables.h"
#include "Platform/Registry/Registry.h"
#include "rumo_cpu.h"

#include <memory>

namespace rumo::crumo {

inline constexpr int maxTables = 32;

struct rumo_freq_table {
    int32_t index; // the N of voltage-states<N>-sram
    int32_t count;
    double mhz[maxFrequencies];
};

// Copies a channel name into a record's 32 bytes; false when it does not fit. A longer name is skipped rather
// than cut, since a cut name can read as another core ("..._PCPU12" as "..._PCPU1").
bool copy_channel_name(const std::string& name, char out[32]);

} // namespace rumo::crumo

struct rumo_cpu_sampler {
    // The context's registry and IOReport as they were at creation.
    std::shared_ptr<const rumo::sys::Registry> registry;
    std::shared_ptr<rumo::sys::IOReport> ioreport;

    rumo::crumo::ChannelSubscription states; // the cores' performance states
    rumo::crumo::rumo_freq_table tables[rumo::crumo::maxTables];
    int32_t table_count = 0;
    char node[32] = {};
};

namespace rumo::crumo {

// Fills active, mhz, max_mhz, steps, tables and fitting of `record` from one channel of a delta, appending
// the states to `report` when there is one. Returns the table used, or null.
const rumo_freq_table* read_core(const rumo_cpu_sampler& sampler, const sys::IOReportChannel& channel,
                                 rumo_core_freq& record, sys::ReportWriter* report);

} // namespace rumo::crumo
