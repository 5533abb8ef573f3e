/*
 * Fills a caller's array, indexed by logical CPU id, with the cluster letter that the device tree
 * gives each CPU. The result is the highest id written plus one, not the number of CPUs found, and
 * ids without a usable letter stay 0. Failure, including a tree without a cpus node, is -1.
 */
#include "CRumoSys/Boundary.h"
#include "CRumoSys/cpu/FrequencyTables.h"
#include "Platform/SysContext.h"
#include "rumo_cpu.h"

#include <cstring>

using rumo::sys::Registry;

namespace {

// A number, or a byte string of at least 4 bytes read as u32 LE.
std::optional<long long> logical_cpu_id(const Registry& registry, Registry::Entry cpu) {
    const auto* value = registry.property(cpu, "logical-cpu-id");
    if (!value) {
        return std::nullopt;
    }
    if (value->kind() == rumo::sys::RegistryValue::Kind::integer ||
        value->kind() == rumo::sys::RegistryValue::Kind::real) {
        return value->integer();
    }
    if (auto bytes = value->bytes(); bytes && bytes->size() >= 4) {
        return rumo::crumo::le32(bytes->data());
    }
    return std::nullopt;
}

} // namespace

extern "C" int32_t rumo_cpu_cluster_types(uint8_t* types, int32_t len) noexcept {
    return rumo::crumo::guarded<int32_t>(-1, [&]() -> int32_t {
        // With len 0 no id passes the bounds check below, so a null array is never written.
        if (!types) {
            len = 0;
        }
        if (len > 0) {
            std::memset(types, 0, static_cast<std::size_t>(len));
        }
        auto registry = rumo::sys::SysContext::current().registry();
        auto cpus = registry->fromPath("IODeviceTree:/cpus");
        if (!cpus) {
            return -1;
        }
        int32_t count = 0;
        for (Registry::Entry cpu : registry->children(*cpus, rumo::sys::deviceTreePlane)) {
            const auto* type = registry->property(cpu, "cluster-type");
            auto bytes = type ? type->bytes() : std::nullopt;
            auto id = logical_cpu_id(*registry, cpu);
            // A CPU lacking either property is skipped, not treated as an error.
            if (!bytes || bytes->empty() || !id) {
                continue;
            }
            const char letter = (*bytes)[0];
            if (letter >= 'A' && letter <= 'Z' && *id >= 0 && *id < len) {
                types[*id] = static_cast<uint8_t>(letter);
                // Children may come in any order, hence the maximum. Ids 0, 1 and 4 with len 8
                // give 5, and entries 2 and 3 stay 0.
                count = static_cast<int32_t>(*id) + 1 > count ? static_cast<int32_t>(*id) + 1 : count;
            }
        }
        return count;
    });
}
