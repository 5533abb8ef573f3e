/*
 * Runs the GPU provider over fixture trees that stand for an amdgpu card, an i915 card and no card
 * at all. Each test installs the context before making the provider, then moves a manual clock or
 * rewrites sysfs files between calls. Usage comes from sample(), which takes no time argument,
 * while watts() is handed the time by its caller and keeps its own energy baseline.
 */
#include "RumoSensors/Providers/GPUProvider.h"
#include "RumoSensors/Providers/ProviderContext.h"

#include <gtest/gtest.h>
#include <string>

using namespace rumo;
using rumo::testing::ProviderContext;

namespace {

constexpr std::uint64_t second = 1'000'000'000;
const std::string device = "sys/class/drm/card0/device/";

} // namespace

TEST(GPUProvider, AmdgpuWithBusyData) {
    ProviderContext context("providers/gpu-amdgpu");
    GPUProvider gpu;
    context.clock.advance(second);
    auto reading = gpu.sample();
    ASSERT_TRUE(reading.hasValue()) << *reading.reason();
    const GPUSample& sample = *reading.valuePtr();
    // 40 % busy at the 1200 MHz level of a 500-2000 MHz table.
    ASSERT_TRUE(sample.busy.hasValue()) << *sample.busy.reason();
    EXPECT_NEAR(*sample.busy.value(), 0.4, 1e-9);
    EXPECT_EQ(sample.frequencyMHz, Reading<double>::of(1200));
    EXPECT_EQ(sample.maxFrequencyMHz, 2000);
    EXPECT_EQ(sample.usageSource, GPUUsageSource::clockWeighted);
    // Usage is the busy share scaled by clock: 0.4 * 1200 / 2000 = 0.24, so a card that is busy at
    // a low clock does not read as heavily loaded.
    EXPECT_NEAR(sample.usage, 0.4 * 1200 / 2000, 1e-9);
    EXPECT_EQ(sample.memoryBytes, Reading<std::uint64_t>::of(805306368)) << "GTT and VRAM in use";
    EXPECT_EQ(sample.temperature, Reading<Temperature>::of({65, TemperatureSource::gpu, 1}));
    EXPECT_NE(gpu.describeStates().find("GPUPH"), std::string::npos);
}

TEST(GPUProvider, TemperatureOnTheFirstUsableSampleThenEveryFifth) {
    ProviderContext context("providers/gpu-amdgpu");
    GPUProvider gpu;
    // Writes the call number as millidegrees, so the temperature that comes back tells which call
    // really read the sensor: 1 means the value dates from call 1.
    auto celsiusAt = [&](int call) -> std::optional<double> {
        context.tree.write(device + "hwmon/hwmon3/temp1_input", std::to_string(call * 1000));
        context.clock.advance(second);
        auto reading = gpu.sample();
        if (!reading.hasValue()) {
            return std::nullopt;
        }
        const auto& temperature = reading.valuePtr()->temperature;
        return temperature.hasValue() ? std::optional(temperature.valuePtr()->celsius) : std::nullopt;
    };
    EXPECT_EQ(celsiusAt(1), 1);
    // The file holds 2 to 5 degrees during these calls, yet the value from call 1 is kept. Call 6,
    // five calls after the first read, is the next to see the file.
    for (int call = 2; call <= 5; ++call) {
        EXPECT_EQ(celsiusAt(call), 1) << call;
    }
    EXPECT_EQ(celsiusAt(6), 6);
}

TEST(GPUProvider, I915WithoutBusyData) {
    ProviderContext context("providers/gpu-i915");
    GPUProvider gpu;
    context.clock.advance(second);
    EXPECT_EQ(gpu.sample(),
              Reading<GPUSample>::unavailable("neither IOReport nor the graphics driver reports GPU usage"));
    EXPECT_EQ(gpu.watts(1), Reading<double>::unavailable("IOReport returned no GPU energy"));
}

TEST(GPUProvider, NoGraphicsCard) {
    ProviderContext context;
    GPUProvider gpu;
    EXPECT_EQ(gpu.sample(),
              Reading<GPUSample>::unavailable("neither IOReport nor the graphics driver reports GPU usage"));
    EXPECT_EQ(gpu.watts(1), Reading<double>::unavailable("IOReport returned no GPU energy"));
}

TEST(GPUProvider, EnergyIsAveragedOverTheWholePause) {
    ProviderContext context("providers/gpu-amdgpu");
    GPUProvider gpu;
    const std::string energy = device + "hwmon/hwmon3/energy1_input"; // microjoules
    context.tree.write(energy, "2000000");
    EXPECT_EQ(gpu.watts(100), Reading<double>::unavailable("waiting for a second sample"));
    context.tree.write(energy, "12000000");
    // 12000000 - 2000000 microjoules is 10 J, over 2 s that makes 5 W.
    EXPECT_EQ(gpu.watts(102), Reading<double>::of(5));
    // The power module was off for 10 s.
    context.tree.write(energy, "42000000");
    // 30 J over the 10 s since the last call gives 3 W; the divisor is the real gap, not a fixed
    // interval.
    EXPECT_EQ(gpu.watts(112), Reading<double>::of(3));
    EXPECT_EQ(gpu.watts(112), Reading<double>::unavailable("waiting for a second sample"))
        << "no time passed";
}
