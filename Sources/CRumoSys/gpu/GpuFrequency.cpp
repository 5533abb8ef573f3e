// The GPU's frequency over an interval from its state residencies: the n-th non-idle state runs at the
// table's n-th value. A used state past the table has no frequency, so then none is claimed.

#include "rumo_gpu.h"

#include <algorithm>

extern "C" void rumo_gpu_frequency(const int64_t* residencies, const bool* idle, int32_t n,
                                   const double* table, int32_t count, rumo_gpu_freq* out) noexcept {
    if (!out) {
        return;
    }
    double total = 0;
    double active = 0;
    double weighted = 0;
    int32_t activeStates = 0;
    int32_t beyond = -1;
    for (int32_t i = 0; residencies && idle && i < n; ++i) {
        double residency = static_cast<double>(std::max<int64_t>(residencies[i], 0));
        total += residency;
        if (idle[i]) {
            continue;
        }
        active += residency;
        if (activeStates < count && table) {
            weighted += residency * table[activeStates];
        } else if (residency > 0 && beyond < 0) {
            beyond = i;
        }
        ++activeStates;
    }

    out->active = total > 0 ? active / total : -1;
    out->active_states = activeStates;
    out->table_values = count;
    out->beyond_index = count <= 0 ? -1 : beyond;
    out->beyond_name[0] = '\0';
    out->mhz = -1;
    out->max_mhz = -1;
    int32_t m = std::min(activeStates, count);
    if (m > 0 && beyond < 0 && table) {
        out->max_mhz = *std::max_element(table, table + m);
        if (active > 0) {
            out->mhz = weighted / active;
        }
    }
}
