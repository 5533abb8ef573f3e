/*
 * Turns two successive tick readings of the logical CPUs into usage per core, and adds a frequency
 * for each core and one CPU temperature. The constructor gathers what later calls lean on: the
 * sampler handle, the cluster letters and the performance levels. sample() then reads the ticks,
 * asks the sampler for frequency records when detail is wanted, orders the cores by rank and
 * matches records to cores by letter and position. The last ticks, the core identities and the
 * last temperature live on between calls, so the first call can give only a reason.
 */
#include "RumoSensors/Providers/CPUProvider.h"

#include "CRumoSys.h"
#include "Platform/SysContext.h"
#include "Platform/Sysctl/Sysctl.h"
#include "RumoCore/Metrics/Metrics.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>

namespace rumo {

namespace {

constexpr int maxCoreRecords = 128;

std::vector<CoreTopology::Level> readLevels() {
    auto& context = sys::SysContext::current();
    auto count = sys::sysctlValue<std::int32_t>(context, "hw.nperflevels");
    std::vector<CoreTopology::Level> levels;
    if (!count || *count <= 0) {
        return levels;
    }
    for (std::int32_t n = 0; n < *count; ++n) {
        std::string prefix = "hw.perflevel" + std::to_string(n);
        auto logical = sys::sysctlValue<std::int32_t>(context, prefix + ".logicalcpu");
        // One level without a CPU count discards the levels already collected, so the caller gets
        // the complete list or an empty one.
        if (!logical) {
            return {};
        }
        char name[64] = {};
        // One byte is held back so that the zeroed last byte still ends the name if the call fills
        // the rest. A failed name read keeps the level, with an empty name.
        std::size_t size = sizeof name - 1;
        if (sys::sysctlByName(context, prefix + ".name", name, &size) != 0) {
            name[0] = '\0';
        }
        levels.push_back({std::string(name), *logical});
    }
    return levels;
}

// Why a record has no frequency, from what the sampler found (letter L).
std::string tableReason(const rumo_core_freq& record, char letter) {
    std::string cores = std::string(1, letter) + " cores";
    if (record.tables == 0) {
        return "no frequency table (voltage-states<N>-sram) was found in the registry, needed for " + cores;
    }
    // At least one table exists here. With fitting 2, steps 12 and letter P the text begins "2
    // frequency tables have the 12 steps of P cores"; with fitting 0 the last reason applies.
    if (record.fitting > 0) {
        return std::to_string(record.fitting) + " frequency tables have the " + std::to_string(record.steps) +
               " steps of " + cores + " and differ; which is theirs is not known";
    }
    return "none of the " + std::to_string(record.tables) + " frequency tables has the " +
           std::to_string(record.steps) + " steps IOReport reports for " + cores;
}

} // namespace

CPUProvider::CPUProvider()
    : sampler_(rumo_cpu_sampler_create()) {
    std::uint8_t types[256] = {};
    int32_t n = rumo_cpu_cluster_types(types, 256);
    if (n > 0) {
        types_.assign(types, types + n);
    }
    levels_ = readLevels();
}

CPUProvider::~CPUProvider() {
    rumo_cpu_sampler_destroy(sampler_);
}

Reading<CPUSample> CPUProvider::sample(bool detail) {
    auto& context = sys::SysContext::current();
    auto read = context.ticks().read32(context.root());
    if (!read || read->empty()) {
        return Reading<CPUSample>::unavailable("host_processor_info failed");
    }
    const std::vector<Ticks>& ticks = *read;

    std::optional<std::string> frequencyReason;
    std::map<char, std::vector<rumo_core_freq>> records; // per letter, in the sampler's order
    if (detail) {
        std::vector<rumo_core_freq> out(maxCoreRecords);
        // A missing sampler counts as a failed update: n is -1, the copy loop runs zero times and
        // the cores carry the reason instead. The update comes before the tick count check, so it
        // also runs on a call that ends without a sample.
        int32_t n = sampler_ ? rumo_cpu_sampler_update(sampler_, out.data(), maxCoreRecords) : -1;
        if (n < 0) {
            frequencyReason = "IOReport returned no CPU sample";
        }
        for (int32_t i = 0; i < std::min(n, maxCoreRecords); ++i) {
            records[out[i].kind].push_back(out[i]);
        }
    } else {
        frequencyReason = "not read while the panel is hidden";
    }

    const std::size_t count = ticks.size();
    // Usage compares the same CPU in both readings. A changed count, like the empty list before
    // the first call, therefore makes this reading the new baseline and ends the call.
    if (count != previousTicks_.size()) {
        previousTicks_ = ticks;
        return Reading<CPUSample>::unavailable("waiting for a second sample");
    }
    if (count != identities_.size()) {
        // CPUs beyond the known letters get type 0, meaning no cluster type: with 10 CPUs and 8
        // letters, the last two are padded.
        std::vector<std::uint8_t> padded(count, 0);
        std::copy_n(types_.begin(), std::min(count, types_.size()), padded.begin());
        identities_ = CoreTopology::classify(padded, levels_);
    }

    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Stable, so cores of equal rank stay in logical CPU order; the per-letter position counted
    // below depends on this order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return identities_[a].rank < identities_[b].rank; });

    std::map<int, int> perGroup;
    std::map<std::uint8_t, int> perLetter;
    std::vector<CoreSample> cores;
    cores.reserve(count);
    for (std::size_t cpu : order) {
        const CoreIdentity& identity = identities_[cpu];
        const char letter = static_cast<char>(identity.type);
        // Both counts start at 1. The group count becomes the core's number in the sample, while
        // the letter count picks its frequency record, so two groups sharing a letter restart the
        // first but not the second.
        const int number = ++perGroup[identity.group];
        const int i = ++perLetter[identity.type];
        const double usage = Metrics::usage(previousTicks_[cpu], ticks[cpu]).value_or(0);

        Reading<double> frequency = Reading<double>::unavailable("");
        std::optional<double> maximum;
        if (frequencyReason) {
            frequency = Reading<double>::unavailable(*frequencyReason);
        } else if (identity.type == 0) {
            frequency = Reading<double>::unavailable("IODeviceTree gives no cluster type for this core");
        } else {
            auto found = records.find(letter);
            const std::size_t c = found == records.end() ? 0 : found->second.size();
            const auto m = static_cast<std::size_t>(std::count(types_.begin(), types_.end(), identity.type));
            // Position is the sole link between a core and its record, so the counts must agree.
            // With 4 records and 4 letters E, the third E core takes index 2; with 3 records and 4
            // letters, those cores get the reason below rather than a neighbour's frequency.
            if (c > 0 && c == m) {
                const rumo_core_freq& record = found->second[static_cast<std::size_t>(i - 1)];
                frequency = record.mhz > 0 ? Reading<double>::of(record.mhz)
                                           : Reading<double>::unavailable(tableReason(record, letter));
                if (record.max_mhz > 0) {
                    maximum = record.max_mhz;
                }
            } else {
                frequency = Reading<double>::unavailable("IOReport has " + std::to_string(c) + " " + letter +
                                                         "CPU channels for " + std::to_string(m) + " " +
                                                         letter + " cores");
            }
        }
        cores.push_back({static_cast<int>(cpu), identity.group, identity.tier, number, usage,
                         std::move(frequency), maximum});
    }

    if (detail) {
        // The age starts at 0, so the first detailed sample to get this far reads the sensor, then
        // the sixth and the eleventh. Samples in between, and those without detail, repeat the
        // stored reading.
        if (temperatureAge_ % 5 == 0) {
            temperature_ = readTemperature();
        }
        ++temperatureAge_;
    }
    previousTicks_ = ticks;
    return Reading<CPUSample>::of({std::move(cores), temperature_});
}

std::string CPUProvider::describeStates() {
    std::vector<char> buffer(65536, '\0');
    rumo_cpu_sampler_describe(sampler_, buffer.data(), static_cast<int32_t>(buffer.size()));
    // Ends the text inside the buffer however much was written, since the string is built up to
    // the first zero byte.
    buffer.back() = '\0';
    return std::string(buffer.data());
}

Reading<Temperature> CPUProvider::readTemperature() {
    rumo_temperature record{};
    if (rumo_read_temperature(&record) != 0) {
        return Reading<Temperature>::unavailable("no CPU thermal sensor answered");
    }
    return Reading<Temperature>::of(
        {record.average, record.kind == 1 ? TemperatureSource::cpuCluster : TemperatureSource::chipDie,
         record.count});
}

} // namespace rumo
