/*
 * Combines two sources, the GPU sampler and the graphics driver's statistics, into one GPU sample,
 * and derives watts from the sampler's energy. sample() reads both sources, lets
 * GPUSample::derivedUsage settle the usage and its source, and gives up only when that yields
 * nothing; a missing frequency, memory or temperature just carries its own reason. The sampler
 * handle is shared by sample(), watts() and describeStates(), while the temperature and the time
 * of the last energy call are kept between calls.
 */
#include "RumoSensors/Providers/GPUProvider.h"

#include "CRumoSys.h"

#include <cstring>
#include <limits>
#include <vector>

namespace rumo {

namespace {

// Called when there is no frequency above 0. The first matching cause wins, so the later texts may
// assume a table and active states.
std::string frequencyReason(const rumo_gpu_freq& freq) {
    if (freq.table_values == 0) {
        return "no GPU frequency table (perf-states) was found in the registry";
    }
    if (freq.active_states == 0) {
        return "IOReport reports no active states for the GPU";
    }
    if (freq.beyond_index < 0) {
        return "the GPU was powered down for the whole interval";
    }
    // The length is bounded by the field, so a name that fills it without a zero byte is still
    // read correctly.
    std::string name(freq.beyond_name, strnlen(freq.beyond_name, sizeof freq.beyond_name));
    return "the GPU ran in " + (name.empty() ? std::string("a state") : name) +
           ", which its frequency table of " + std::to_string(freq.table_values) + " values does not cover";
}

// Expects a value of 0 or more, which the caller checks. Converting a double of 2^64 or more to a
// 64-bit integer is undefined in C++, so large values become the maximum; fractions are cut off.
std::uint64_t bytesOf(double memory) {
    constexpr double limit = 18446744073709549568.0; // the largest double below 2^64
    return memory >= limit ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(memory);
}

} // namespace

GPUProvider::GPUProvider()
    : sampler_(rumo_gpu_sampler_create()) {}

GPUProvider::~GPUProvider() {
    rumo_gpu_sampler_destroy(sampler_);
}

Reading<GPUSample> GPUProvider::sample() {
    rumo_gpu_stats stats{};
    const bool haveStats = rumo_gpu_read_stats(&stats) == 0;
    rumo_gpu_freq freq{};
    const bool updated = rumo_gpu_sampler_update(sampler_, &freq) == 0;

    Reading<double> busy = Reading<double>::unavailable("IOReport returned no GPU sample");
    Reading<double> frequency = busy;
    std::optional<double> maxMHz;
    if (updated) {
        if (freq.max_mhz > 0) {
            maxMHz = freq.max_mhz;
        }
        // Activity of 0 is a valid idle reading and only a negative value means no data, whereas a
        // frequency of 0 counts as missing.
        busy = freq.active >= 0 ? Reading<double>::of(freq.active)
                                : Reading<double>::unavailable("IOReport reports no GPU activity data");
        frequency = freq.mhz > 0 ? Reading<double>::of(freq.mhz)
                                 : Reading<double>::unavailable(frequencyReason(freq));
    }
    std::optional<double> driver;
    if (haveStats && stats.utilization >= 0) {
        driver = stats.utilization;
    }

    // Must come before busy and frequency are moved into the sample at the end.
    auto usage = GPUSample::derivedUsage(busy.value(), frequency.value(), maxMHz, driver);
    if (!usage) {
        return Reading<GPUSample>::unavailable("neither IOReport nor the graphics driver reports GPU usage");
    }

    // Samples that returned above without a usage do not advance the age, so they do not use up a
    // turn of the sensor.
    if (temperatureAge_ % 5 == 0) {
        rumo_temperature record{};
        temperature_ =
            rumo_smc_gpu_temperature(&record) == 0
                ? Reading<Temperature>::of({record.average, TemperatureSource::gpu, record.count})
                : Reading<Temperature>::unavailable("the controller has no GPU temperature sensor");
    }
    ++temperatureAge_;

    Reading<std::uint64_t> memory =
        haveStats && stats.memory >= 0
            ? Reading<std::uint64_t>::of(bytesOf(stats.memory))
            : Reading<std::uint64_t>::unavailable("the graphics driver reports no memory in use");

    return Reading<GPUSample>::of({usage->usage, std::move(busy), usage->source, std::move(frequency), maxMHz,
                                   std::move(memory), temperature_});
}

Reading<double> GPUProvider::watts(double now) {
    const double energy = rumo_gpu_sampler_energy(sampler_);
    Reading<double> result = Reading<double>::unavailable("IOReport returned no GPU energy");
    // The energy is spread over the time since the previous call: 12 joules between uptimes 100
    // and 102 give 6 watts. Without an earlier time, or with one that is not before now, there is
    // nothing to divide by.
    if (energy >= 0 && energyTime_ && now > *energyTime_) {
        result = Reading<double>::of(energy / (now - *energyTime_));
    } else if (energy >= 0) {
        result = Reading<double>::unavailable("waiting for a second sample");
    }
    // Moves on even when no energy was returned, so the next interval starts at this call.
    energyTime_ = now;
    return result;
}

std::string GPUProvider::describeStates() {
    std::vector<char> buffer(32768, '\0');
    rumo_gpu_sampler_describe(sampler_, buffer.data(), static_cast<int32_t>(buffer.size()));
    buffer.back() = '\0';
    return std::string(buffer.data());
}

} // namespace rumo
