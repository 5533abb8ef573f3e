// SMC key reads over the user client: one 80-byte record each way, a cache of keys known to be 4-byte floats,
// and the one-time "#KEY" walk that finds the GPU temperature keys.

#include "CRumoSys/Boundary.h"
#include "Platform/Smc/SmcKeyData.h"
#include "Platform/Smc/SmcService.h"
#include "Platform/SysContext.h"
#include "rumo_smc.h"

#include <cstring>
#include <optional>

namespace smc = rumo::sys::smc;

namespace {

constexpr int maxFloatKeys = 40;
constexpr int maxGpuKeys = 32;
constexpr std::uint32_t maxKeyCount = 8192;

struct SmcState {
    bool tried = false;
    std::optional<rumo::sys::SmcConnection> connection;
    std::uint32_t floatKeys[maxFloatKeys] = {};
    int floatKeyCount = 0;
    std::uint32_t gpuKeys[maxGpuKeys] = {};
    int gpuKeyCount = -1; // -1 until searched
};

using Record = std::uint8_t[smc::recordSize];

SmcState& state() {
    return rumo::sys::SysContext::current().cache<SmcState>();
}

void put32(Record& record, std::size_t offset, std::uint32_t value) {
    std::memcpy(record + offset, &value, sizeof value);
}

std::uint32_t get32(const Record& record, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

// The connection is opened on the first call; a failed open is not retried.
int smc_call(SmcState& s, const Record& in, Record& out) {
    if (!s.tried) {
        s.tried = true;
        s.connection = rumo::sys::openSmcConnection(rumo::sys::SysContext::current());
    }
    if (!s.connection) {
        return -1;
    }
    std::memset(out, 0, sizeof out);
    std::size_t size = sizeof out;
    if (s.connection->callStructMethod(smc::selector, in, sizeof in, out, &size) != smc::callSucceeded ||
        out[smc::resultOffset] != smc::success) {
        return -1;
    }
    return 0;
}

int smc_key_info(SmcState& s, std::uint32_t key, std::uint32_t* size, std::uint32_t* type) {
    Record in = {};
    Record out;
    put32(in, smc::keyOffset, key);
    in[smc::commandOffset] = smc::readKeyInfo;
    if (smc_call(s, in, out) != 0) {
        return -1;
    }
    *size = get32(out, smc::dataSizeOffset);
    *type = get32(out, smc::dataTypeOffset);
    return 0;
}

int smc_read_bytes(SmcState& s, std::uint32_t key, std::uint32_t size, Record& out) {
    Record in = {};
    put32(in, smc::keyOffset, key);
    put32(in, smc::dataSizeOffset, size);
    in[smc::commandOffset] = smc::readKey;
    return smc_call(s, in, out);
}

// Known float keys skip their key-info call.
int smc_is_float(SmcState& s, std::uint32_t key) {
    for (int i = 0; i < s.floatKeyCount; ++i) {
        if (s.floatKeys[i] == key) {
            return 1;
        }
    }
    std::uint32_t size = 0;
    std::uint32_t type = 0;
    if (smc_key_info(s, key, &size, &type) != 0 || type != smc::floatType || size != 4) {
        return 0;
    }
    if (s.floatKeyCount < maxFloatKeys) {
        s.floatKeys[s.floatKeyCount++] = key;
    }
    return 1;
}

int smc_read_key(SmcState& s, std::uint32_t key, double* value) {
    if (!smc_is_float(s, key)) {
        return -1;
    }
    Record out;
    if (smc_read_bytes(s, key, 4, out) != 0) {
        return -1;
    }
    float f;
    std::memcpy(&f, out + smc::dataOffset, sizeof f);
    *value = f;
    return 0;
}

// Once per context: the keys beginning "Tg" that are 4-byte floats, found by walking every key index. A
// failed "#KEY" read leaves none, for good. A key is kept by its type, so a GPU that cannot answer at the
// moment of the walk (asleep) still has its keys read later.
void find_gpu_keys(SmcState& s) {
    s.gpuKeyCount = 0;
    std::uint32_t size = 0;
    std::uint32_t type = 0;
    Record out;
    if (smc_key_info(s, smc::keyCountKey, &size, &type) != 0 || size < 4 || size > smc::dataCapacity ||
        smc_read_bytes(s, smc::keyCountKey, size, out) != 0) {
        return;
    }
    const std::uint8_t* data = out + smc::dataOffset;
    std::uint32_t count = (std::uint32_t{data[0]} << 24) | (std::uint32_t{data[1]} << 16) |
                          (std::uint32_t{data[2]} << 8) | std::uint32_t{data[3]};
    if (count > maxKeyCount) {
        count = maxKeyCount;
    }
    for (std::uint32_t index = 0; index < count && s.gpuKeyCount < maxGpuKeys; ++index) {
        Record in = {};
        in[smc::commandOffset] = smc::keyAtIndex;
        put32(in, smc::indexOffset, index);
        if (smc_call(s, in, out) != 0) {
            continue;
        }
        std::uint32_t key = get32(out, smc::keyOffset);
        if ((key >> 24) == 'T' && ((key >> 16) & 0xff) == 'g' && smc_is_float(s, key)) {
            s.gpuKeys[s.gpuKeyCount++] = key;
        }
    }
}

} // namespace

extern "C" int rumo_smc_read_float(const char* key, double* out) noexcept {
    return rumo::crumo::guarded<int>(-1, [&]() -> int {
        if (!key || !out || std::strlen(key) != 4) {
            return -1;
        }
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            code = (code << 8) | static_cast<std::uint8_t>(key[i]);
        }
        return smc_read_key(state(), code, out);
    });
}

extern "C" int rumo_smc_gpu_temperature(rumo_temperature* out) noexcept {
    return rumo::crumo::guarded<int>(-1, [&]() -> int {
        if (!out) {
            return -1;
        }
        auto& s = state();
        if (s.gpuKeyCount < 0) {
            find_gpu_keys(s);
        }
        double sum = 0;
        double maximum = 0;
        int count = 0;
        for (int i = 0; i < s.gpuKeyCount; ++i) {
            double value = 0;
            if (smc_read_key(s, s.gpuKeys[i], &value) != 0 || !(value > 0) || value > 150) {
                continue;
            }
            sum += value;
            maximum = count == 0 || value > maximum ? value : maximum;
            ++count;
        }
        if (count == 0) {
            return -1;
        }
        out->average = sum / count;
        out->maximum = maximum;
        out->count = count;
        return 0;
    });
}
