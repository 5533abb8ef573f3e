/*
 * Finds the GPU's frequency table once at creation, then turns IOReport deltas into a frequency
 * and an energy figure on request. An update copies the state residencies of the GPUPH channel
 * into plain arrays and hands them with the stored table to rumo_gpu_frequency. Energy has its own
 * subscription, so reading one figure does not shorten the interval of the other. The registry and
 * IOReport handles must be in place before the table search and the subscriptions, which use them.
 */
#include "CRumoSys/gpu/GpuSampler.h"

#include "CRumoSys/Boundary.h"
#include "Platform/SysContext.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

using rumo::sys::IOReportChannel;
using rumo::sys::Registry;

namespace rumo::crumo {

namespace {

constexpr const char* gpuGroup = "GPU Stats";
constexpr const char* gpuSubgroup = "GPU Performance States";
constexpr const char* energyGroup = "Energy Model";
constexpr const char* energyChannel = "GPU Energy";
constexpr int maxDeclared = 64;

// perf-states, and perf-state-count when it is 4 bytes holding 0 to 64. A node that declares n + 1 states
// lists its n powered states first, possibly more than once over: then only those n count.
void read_gpu_table(rumo_gpu_sampler& s, Registry::Entry entry) {
    s.listed = read_frequencies(*s.registry, entry, "perf-states", s.mhz);
    s.declared = -1;
    if (const auto* value = s.registry->property(entry, "perf-state-count")) {
        // The length is checked first because le32 reads four bytes.
        if (auto bytes = value->bytes(); bytes && bytes->size() == 4) {
            std::uint32_t declared = le32(bytes->data());
            // Compared while still unsigned, so a value with the top bit set is rejected and
            // cannot turn into a negative count.
            if (declared <= maxDeclared) {
                s.declared = static_cast<int32_t>(declared);
            }
        }
    }
    int32_t powered = s.declared - 1;
    // Example: 16 declared and 30 listed give 15 powered, 30 % 15 == 0, so 15 count. The first
    // test keeps a declared 1 from dividing by zero; the second keeps an empty list, where 0 % 15
    // is also 0, from claiming 15 values.
    s.count = s.declared > 1 && s.listed >= powered && s.listed % powered == 0 ? powered : s.listed;
}

void set_node(rumo_gpu_sampler& s, const std::string& name) {
    std::snprintf(s.node, sizeof s.node, "%s", name.c_str());
}

// A positive count is the sign of success: the search goes on past an sgx node without values, and
// the driver's node is read only if no sgx node had any.
void find_table(rumo_gpu_sampler& s) {
    for (Registry::Entry entry : s.registry->matching("AppleARMIODevice")) {
        if (s.count > 0) {
            return;
        }
        if (s.registry->name(entry) == "sgx") {
            read_gpu_table(s, entry);
            if (s.count > 0) {
                set_node(s, "sgx");
            }
        }
    }
    if (s.count > 0) {
        return;
    }
    if (auto driver = gpu_driver_node(*s.registry)) {
        read_gpu_table(s, *driver);
        if (s.count > 0) {
            set_node(s, s.registry->name(*driver));
        }
    }
}

// Keeps just the channel named energyChannel, which lets rumo_gpu_sampler_energy take the first
// channel of its delta without looking at names.
void subscribe_energy(rumo_gpu_sampler& s) {
    std::vector<IOReportChannel> kept;
    for (auto& channel : s.ioreport->copyChannelsInGroup(energyGroup)) {
        if (channel.name == energyChannel) {
            kept.push_back(std::move(channel));
        }
    }
    if (!kept.empty()) {
        s.energy.subscribe(*s.ioreport, kept);
    }
}

// Joules per unit of an energy channel's label; 0 for any other unit.
double joules_per_unit(const std::string& unit) {
    // Two characters are compared, so anything after the unit, such as padding, is ignored; an
    // empty label gives 0.
    std::string prefix = unit.substr(0, 2);
    return prefix == "nJ" ? 1e-9 : prefix == "uJ" ? 1e-6 : prefix == "mJ" ? 1e-3 : 0;
}

} // namespace

// Shared by find_table and the report, so both mean the same node. Empty when there is no
// accelerator or it has no parent.
std::optional<Registry::Entry> gpu_driver_node(const Registry& registry) {
    auto accelerators = registry.matching("IOAccelerator");
    if (accelerators.empty()) {
        return std::nullopt;
    }
    return registry.parent(accelerators.front(), sys::servicePlane);
}

} // namespace rumo::crumo

using namespace rumo::crumo;

extern "C" rumo_gpu_sampler* rumo_gpu_sampler_create(void) noexcept {
    return rumo::crumo::guarded<rumo_gpu_sampler*>(nullptr, [&]() -> rumo_gpu_sampler* {
        // Owned here until the release at the end, so an exception in any step below frees the
        // half-built sampler.
        auto s = std::make_unique<rumo_gpu_sampler>();
        auto& context = rumo::sys::SysContext::current();
        s->registry = context.registry();
        s->ioreport = context.ioreport();
        find_table(*s);
        s->states.subscribe(*s->ioreport,
                            s->ioreport->copyChannelsInGroup(gpuGroup, std::string_view(gpuSubgroup)));
        subscribe_energy(*s);
        return s.release();
    });
}

extern "C" void rumo_gpu_sampler_destroy(rumo_gpu_sampler* sampler) noexcept {
    // Members go in reverse order of declaration, so the subscriptions are destroyed before the
    // sampler lets go of its IOReport handle.
    delete sampler;
}

extern "C" int rumo_gpu_sampler_update(rumo_gpu_sampler* s, rumo_gpu_freq* out) noexcept {
    return rumo::crumo::guarded<int>(-1, [&]() -> int {
        if (!s || !out || !s->states.read(*s->ioreport) || !s->states.delta ||
            s->states.delta->channels.empty()) {
            return -1;
        }
        const IOReportChannel* channel = nullptr;
        for (const auto& c : s->states.delta->channels) {
            if (c.name == "GPUPH") {
                channel = &c;
                break;
            }
        }
        if (!channel) {
            return -1;
        }

        // States past maxGpuStates are left out, which keeps the writes below within these arrays.
        int64_t residencies[maxGpuStates];
        bool idle[maxGpuStates];
        char names[maxGpuStates][32];
        int32_t n = 0;
        for (const auto& state : channel->states) {
            if (n == maxGpuStates) {
                break;
            }
            std::snprintf(names[n], sizeof names[n], "%s", state.name.c_str());
            residencies[n] = state.residency;
            idle[n] = is_idle_state(names[n]);
            ++n;
        }
        // With table values 400 and 800 and residencies idle 50, then 30 and 20, active is 0.5 and
        // mhz is (30 * 400 + 20 * 800) / 50 = 560. Without a table the call still fills the busy
        // share and leaves mhz at -1.
        rumo_gpu_frequency(residencies, idle, n, s->mhz, s->count, out);
        // The index counts idle states too, so it fits `names` directly.
        if (out->beyond_index >= 0) {
            std::snprintf(out->beyond_name, sizeof out->beyond_name, "%s", names[out->beyond_index]);
        }
        return 0;
    });
}

extern "C" double rumo_gpu_sampler_energy(rumo_gpu_sampler* s) noexcept {
    return rumo::crumo::guarded<double>(-1.0, [&]() -> double {
        if (!s || !s->energy.read(*s->ioreport) || !s->energy.delta || s->energy.delta->channels.empty()) {
            return -1;
        }
        const auto& channel = s->energy.delta->channels.front();
        double factor = joules_per_unit(channel.unit);
        // A delta of 0 is a valid answer, while an unknown unit or a negative delta is a failure.
        // Example: 2500 in mJ returns 2.5.
        if (factor == 0 || channel.value < 0) {
            return -1;
        }
        return static_cast<double>(channel.value) * factor;
    });
}
