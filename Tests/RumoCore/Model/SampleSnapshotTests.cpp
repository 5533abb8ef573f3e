/*
 * Pins down the figures that Snapshot::sample invents, so that other code can rely on a
 * reproducible snapshot. Core counts per group and a process count go in. Each test then reads the
 * modules back through their readings and compares tiers, usages, frequencies, process rows and
 * fixed module values. The samples depend on nothing but these arguments, so most figures are
 * compared exactly. Two forms of the call appear: a list of group sizes with a process count, and
 * three plain numbers whose first two are core counts.
 */
#include "RumoCore/Model/Snapshot.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace rumo;

namespace {

// Takes one tier per group from the group's first core. Calling front() is valid because groups()
// leaves out indices that have no cores; an empty group here would be undefined behaviour.
std::vector<CoreTier> tiers(const CPUSample& cpu) {
    std::vector<CoreTier> out;
    for (const auto& group : cpu.groups()) {
        out.push_back(group.front().tier);
    }
    return out;
}

} // namespace

TEST(SampleSnapshot, LoneGroupIsPerformanceWithTheFirstUsageTable) {
    // The first count is zero, so that group vanishes and the four cores of the second become
    // group 0 with the performance tier, not efficiency.
    const Snapshot s = Snapshot::sample(0, 4, 0);
    const CPUSample& cpu = *s.cpu.valuePtr();
    ASSERT_EQ(cpu.cores.size(), 4u);
    EXPECT_EQ(tiers(cpu), std::vector<CoreTier>{CoreTier::performance});
    std::vector<double> usages;
    for (const CoreSample& core : cpu.cores) {
        usages.push_back(core.usage);
        EXPECT_EQ(core.maxFrequencyMHz, 4400);
        EXPECT_EQ(core.group, 0);
        // The frequency follows from the usage: the first core at 0.47 runs at 1000 + 3000 x 0.47
        // = 2410 MHz, well below its maximum of 4400.
        EXPECT_DOUBLE_EQ(*core.frequencyMHz.value(), 1000 + 3000 * core.usage);
    }
    EXPECT_EQ(usages, (std::vector<double>{0.47, 0.28, 0.64, 0.57}));
    EXPECT_EQ(cpu.cores[3].number, 4);
    EXPECT_TRUE(s.processes.valuePtr()->top.empty());
    EXPECT_TRUE(s.processes.valuePtr()->byMemory.empty());
    EXPECT_EQ(s.time.time_since_epoch().count(), 0);
    EXPECT_EQ(s.productName, std::nullopt);
}

TEST(SampleSnapshot, ThreeGroupsAndThreeProcesses) {
    const Snapshot s = Snapshot::sample({4, 4, 2}, 3);
    const CPUSample& cpu = *s.cpu.valuePtr();
    EXPECT_EQ(tiers(cpu),
              (std::vector<CoreTier>{CoreTier::superCore, CoreTier::performance, CoreTier::efficiency}));
    auto groups = cpu.groups();
    // The maximum falls in equal steps from 4400 for the first group to 2600 for the last. With
    // three groups the step is 1800 / 2 = 900, which puts the middle one at 3500.
    EXPECT_EQ(groups[0][0].maxFrequencyMHz, 4400);
    EXPECT_EQ(groups[1][0].maxFrequencyMHz, 3500);
    EXPECT_EQ(groups[2][0].maxFrequencyMHz, 2600);
    std::vector<double> middle;
    for (const CoreSample& core : groups[1]) {
        middle.push_back(core.usage);
    }
    EXPECT_EQ(middle, (std::vector<double>{0.36, 0.52, 0.29, 0.44}));
    EXPECT_EQ(groups[2][1].usage, 0.19);
    // The last group has its own line: 900 + 2000 x 0.19 = 1280 MHz.
    EXPECT_DOUBLE_EQ(*groups[2][1].frequencyMHz.value(), 900 + 2000 * 0.19);
    // Ids start at 0 and run on across groups, so the second core of the third group has id 4 + 4
    // + 1 = 9.
    EXPECT_EQ(groups[2][1].id, 9);

    const auto& top = s.processes.valuePtr()->top;
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].name, "Xcode");
    EXPECT_EQ(top[0].id(), "/Applications/Xcode.app");
    EXPECT_EQ(top[0].cpuPercent, 140);
    EXPECT_EQ(top[1].name, "Google Chrome");
    EXPECT_EQ(top[1].cpuPercent, 70);
    // A row without a bundle is identified by its pid, while the first row uses its bundle path.
    // Pids count up from 100, which gives the third process 102.
    EXPECT_EQ(top[2].id(), "pid 102");
    EXPECT_EQ(top[2].name, "WindowServer");
    // The load is 140 divided by the position in the list: 140, 70, then 140 / 3 = 46.67, hence
    // the tolerance.
    EXPECT_NEAR(top[2].cpuPercent, 46.67, 0.005);
    EXPECT_EQ(top[0].memoryBytes, 8800000000u);
    EXPECT_EQ(top[1].memoryBytes, 1100000000u); // 8.8e9 / 8
    EXPECT_TRUE(s.processes.valuePtr()->coversAllUsers);
    EXPECT_FALSE(s.processes.valuePtr()->helperOutdated);
}

TEST(SampleSnapshot, ManyGroupsUseUnknownBetweenAndMiddleTables) {
    // The sample is held by value because the snapshot is a temporary that is gone after this
    // statement.
    const CPUSample cpu = *Snapshot::sample({1, 1, 1, 1, 1}, 0).cpu.value();
    EXPECT_EQ(tiers(cpu),
              (std::vector<CoreTier>{CoreTier::superCore, CoreTier::performance, CoreTier::unknown,
                                     CoreTier::unknown, CoreTier::efficiency}));
    // Group 3 of 0 to 4 lies three quarters down the range: 4400 - 1350 = 3050 MHz.
    EXPECT_EQ(cpu.cores[3].maxFrequencyMHz, 4400 - 1800 * 3 / 4.0);
    EXPECT_EQ(cpu.cores[3].usage, 0.36);
    EXPECT_EQ(cpu.cores[4].usage, 0.16);
}

TEST(SampleSnapshot, UsageTablesRepeatAndEmptyGroupsAreLeftOut) {
    const CPUSample cpu = *Snapshot::sample(17, 9, 0).cpu.value();
    ASSERT_EQ(cpu.cores.size(), 26u);
    // Core 16 is the seventeenth of its group and shows the table's first usage again. Core 25 is
    // the ninth of the second group (25 - 17 = 8) and likewise starts its table over.
    EXPECT_EQ(cpu.cores[16].usage, 0.47);
    EXPECT_EQ(cpu.cores[25].usage, 0.16);
    EXPECT_EQ(cpu.cores[25].tier, CoreTier::efficiency);
    // In the form with three numbers a negative core count gives no cores, whereas a negative
    // entry in the list form throws.
    EXPECT_TRUE(Snapshot::sample(0, -3, 0).cpu.valuePtr()->cores.empty());
}

TEST(SampleSnapshot, MoreThanThirtyTwoProcessesFoldSharedBundles) {
    const ProcessList list = *Snapshot::sample(4, 4, 40).processes.value();
    // Names 1...8 repeat; of those, six have a bundle and fold, two stay per pid.
    EXPECT_EQ(list.top.size(), 34u);
    EXPECT_EQ(list.byMemory.size(), 34u);
    const auto xcode = std::find_if(list.top.begin(), list.top.end(),
                                    [](const ProcessSample& row) { return row.name == "Xcode"; });
    ASSERT_NE(xcode, list.top.end());
    EXPECT_EQ(xcode->members.size(), 2u);
    // The folded row keeps the pid of the first process that belongs to it.
    EXPECT_EQ(xcode->pid, 100);
    // Starts at 1 so that i - 1 stays within the unsigned range.
    for (std::size_t i = 1; i < list.byMemory.size(); ++i) {
        EXPECT_GE(list.byMemory[i - 1].memoryBytes, list.byMemory[i].memoryBytes);
    }
}

TEST(SampleSnapshot, FixedModuleReadings) {
    const Snapshot s = Snapshot::sample(2, 2, 0);
    // In GiB these are 36 in total, 21.5 used, 3 compressed, 0.8 swap used (cut to whole bytes)
    // and 2 swap in total.
    EXPECT_EQ(s.memory.value(), (MemorySample{38654705664, 23085449216, 3221225472, 858993459, 2147483648,
                                              Reading<PressureLevel>::of(PressureLevel::normal)}));
    EXPECT_EQ(s.network.value(), (NetworkSample{2400000, 188000}));
    const GPUSample& gpu = *s.gpu.valuePtr();
    EXPECT_EQ(gpu.usage, 0.37);
    EXPECT_EQ(gpu.usageSource, GPUUsageSource::clockWeighted);
    EXPECT_EQ(gpu.temperature.value(), (Temperature{56, TemperatureSource::gpu, 22}));
    EXPECT_EQ(s.cpu.valuePtr()->temperature.value(), (Temperature{58, TemperatureSource::chipDie, 8}));
    EXPECT_EQ(s.power.valuePtr()->systemWatts, 18.6);
    EXPECT_EQ(s.power.valuePtr()->gpuWatts.value(), 3.1);
}

TEST(SampleSnapshot, NegativeCountsAreRefused) {
    EXPECT_THROW(Snapshot::sample({2, -1}, 0), std::invalid_argument);
    EXPECT_THROW(Snapshot::sample(2, 2, -1), std::invalid_argument);
}
