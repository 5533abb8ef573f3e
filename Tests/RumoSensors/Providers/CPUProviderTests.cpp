/*
 * Runs CPUProvider on a small fake file tree that holds its inputs: tick counters in proc/stat,
 * cpufreq files, sensors, cluster letters, frequency tables and scripted IOReport channels. The
 * helpers at the top write those files, and each test then calls sample() at least twice, since
 * the first call only stores counters and returns the waiting reading. Inputs that change over
 * time must be rewritten between two calls, because usage is the difference between them.
 * sample(true) also reads frequencies and temperature, while sample(false) covers what is needed
 * when the panel is hidden.
 */
#include "RumoSensors/Providers/CPUProvider.h"
#include "RumoSensors/Providers/ProviderContext.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rumo;
using rumo::testing::FixtureTree;
using rumo::testing::ProviderContext;

namespace {

// A whole Reading, so comparing with it checks both that there is no value and what the reason
// says.
const Reading<CPUSample> waiting = Reading<CPUSample>::unavailable("waiting for a second sample");

// Shifts the bytes out one by one, lowest first, so the result does not depend on the byte order
// of the machine running the tests. 600000 is 0x000927C0 and becomes C0 27 09 00.
std::string le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return bytes;
}

// A device-tree frequency property: 8-byte entries, kHz in the first four.
std::string frequencyTable(const std::vector<std::uint32_t>& khz) {
    // The other four bytes of an entry stay zero. Two frequencies therefore give 16 bytes, and the
    // number of entries is the number of steps that gets matched with the IOReport channels.
    std::string bytes;
    for (auto value : khz) {
        bytes += le32(value) + std::string(4, '\0');
    }
    return bytes;
}

// cpus/cpu<i> with the i-th letter of `letters` for each letter.
void writeCpus(const FixtureTree& tree, std::string_view letters) {
    // The number of letters may be smaller than the number of CPUs in proc/stat; CPUs beyond it
    // simply have no node.
    for (std::size_t i = 0; i < letters.size(); ++i) {
        std::string node = "rumo/registry/cpus/cpu" + std::to_string(i) + "/";
        // The property is a C string, so its NUL belongs to the data. It is added as a char,
        // because appending the literal "\0" would add nothing.
        tree.write(node + "cluster-type", std::string(1, letters[i]) + '\0');
        tree.write(node + "logical-cpu-id", le32(static_cast<std::uint32_t>(i)));
    }
}

// Can be called several times for one tree: the class file is rewritten with the same text, and
// the index keeps the tables apart. Tables hold kHz while samples report MHz, so 3228000 is
// expected back as 3228.
void writeTable(const FixtureTree& tree, int index, const std::vector<std::uint32_t>& khz) {
    tree.write("rumo/registry/arm-io/pmgr/.class", "AppleARMIODevice\n");
    tree.write("rumo/registry/arm-io/pmgr/voltage-states" + std::to_string(index) + "-sram",
               frequencyTable(khz));
}

// A script is a series of blocks separated by "--", each giving every channel's time per state.
// Tests that take two detailed samples write three blocks, and the times they check stand in the
// last one.
void writeChannels(const FixtureTree& tree, const std::string& script) {
    tree.write("rumo/ioreport/CPU Stats/CPU Core Performance States", script);
}

// proc/stat with one line per CPU: user, nice, system and idle ticks.
void writeStat(const FixtureTree& tree, const std::vector<std::array<int, 4>>& cpus) {
    // The summary line is all zeros, so a result taken from it instead of the per-CPU lines would
    // stand out.
    std::string text = "cpu  0 0 0 0 0 0 0 0 0 0\n";
    for (std::size_t i = 0; i < cpus.size(); ++i) {
        text += "cpu" + std::to_string(i);
        for (int value : cpus[i]) {
            text += " " + std::to_string(value);
        }
        // The remaining six columns stay zero, so a CPU's total is just the sum of the four given
        // values.
        text += " 0 0 0 0 0 0\n";
    }
    tree.write("proc/stat", text + "intr 0\nctxt 0\n");
}

// Keeps the order of the sample, which is by group and not by CPU number.
std::vector<int> ids(const CPUSample& cpu) {
    std::vector<int> out;
    for (const auto& core : cpu.cores) {
        out.push_back(core.id);
    }
    return out;
}

} // namespace

TEST(CPUProvider, HybridIntelCoresWithCpufreqStats) {
    // Starts from a prepared tree, whose own counters are the past that the first call stores.
    ProviderContext context("providers/cpu-hybrid");
    CPUProvider cpu;
    EXPECT_EQ(cpu.sample(true), waiting);

    // user, nice, system, idle: cpu0 half busy, cpu1 idle, cpu2 three quarters, cpu3 fully busy.
    writeStat(context.tree, {{130, 60, 50, 850}, {100, 50, 40, 900}, {175, 50, 40, 825}, {200, 50, 40, 800}});
    // Ends in "cpu" so that the CPU number can be appended. Only cpu0 and cpu2 get new statistics.
    const std::string freq = "sys/devices/system/cpu/cpu";
    context.tree.write(freq + "0/cpufreq/stats/time_in_state", "800000 1000\n2400000 600\n4000000 500\n");
    context.tree.write(freq + "2/cpufreq/stats/time_in_state", "800000 900\n2000000 400\n3000000 175\n");
    // cpu3's driver statistics did not move: its busy time ran at the current frequency.

    auto reading = cpu.sample(true);
    ASSERT_TRUE(reading.hasValue()) << *reading.reason();
    const auto& cores = reading.valuePtr()->cores;
    ASSERT_EQ(cores.size(), 4u);
    // Numbers start again at 1 in each group, and the maximum frequency is the same for both cores
    // of a group. Fields are compared one at a time below because usage and frequency need a
    // floating-point comparison.
    const std::vector<CoreSample> expected = {
        {0, 0, CoreTier::performance, 1, 0.5, Reading<double>::of(3600), 4000},
        {1, 0, CoreTier::performance, 2, 0.0, Reading<double>::of(800), 4000},
        {2, 1, CoreTier::efficiency, 1, 0.75, Reading<double>::of(3000), 3000},
        {3, 1, CoreTier::efficiency, 2, 1.0, Reading<double>::of(2000), 3000},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(cores[i].id, expected[i].id);
        EXPECT_EQ(cores[i].group, expected[i].group) << "cpu" << i;
        EXPECT_EQ(cores[i].tier, expected[i].tier) << "cpu" << i;
        EXPECT_EQ(cores[i].number, expected[i].number) << "cpu" << i;
        EXPECT_DOUBLE_EQ(cores[i].usage, expected[i].usage) << "cpu" << i;
        ASSERT_TRUE(cores[i].frequencyMHz.hasValue()) << *cores[i].frequencyMHz.reason();
        EXPECT_NEAR(*cores[i].frequencyMHz.value(), *expected[i].frequencyMHz.value(), 1e-6) << "cpu" << i;
        EXPECT_EQ(cores[i].maxFrequencyMHz, expected[i].maxFrequencyMHz) << "cpu" << i;
    }
    // coretemp "Core 0" 50 °C and "Core 8" 60 °C are core sensors; the package sensor is the fallback.
    EXPECT_EQ(reading.valuePtr()->temperature,
              Reading<Temperature>::of({55, TemperatureSource::cpuCluster, 2}));
    // Checks that the description names the frequency table found in the tree, which the reading
    // itself does not show.
    EXPECT_NE(cpu.describeStates().find("voltage-states5-sram"), std::string::npos);
}

TEST(CPUProvider, TemperatureEveryFifthDetailedSample) {
    ProviderContext context("providers/cpu-hybrid");
    CPUProvider cpu;
    // Writes the call number as the temperature of both sensors, in thousandths of a degree,
    // before sampling. The returned value therefore tells which call last read the sensors: 2 at
    // call 5 means that the reading of call 2 was carried along.
    auto celsiusAt = [&](int call, bool detail) -> std::optional<double> {
        context.tree.write("sys/class/hwmon/hwmon0/temp2_input", std::to_string(call * 1000));
        context.tree.write("sys/class/hwmon/hwmon0/temp3_input", std::to_string(call * 1000));
        auto reading = cpu.sample(detail);
        if (!reading.hasValue()) {
            return std::nullopt;
        }
        const auto& temperature = reading.valuePtr()->temperature;
        return temperature.hasValue() ? std::optional(temperature.valuePtr()->celsius) : std::nullopt;
    };
    EXPECT_EQ(celsiusAt(1, true), std::nullopt) << "the first call only stores counters";
    EXPECT_EQ(celsiusAt(2, true), 2);
    // Calls 3 to 6 are four detailed samples that reuse the value. Call 7 is the fifth after call
    // 2 and reads again, although two hidden samples came in between; 8 to 11 and 12 repeat the
    // pattern.
    for (int call = 3; call <= 6; ++call) {
        EXPECT_EQ(celsiusAt(call, true), 2) << call;
    }
    // Menu-bar-only samples carry the last temperature and do not count.
    EXPECT_EQ(celsiusAt(100, false), 2);
    EXPECT_EQ(celsiusAt(101, false), 2);
    EXPECT_EQ(celsiusAt(7, true), 7);
    for (int call = 8; call <= 11; ++call) {
        EXPECT_EQ(celsiusAt(call, true), 7) << call;
    }
    EXPECT_EQ(celsiusAt(12, true), 12);

    // A hidden sample also drops frequencies that earlier detailed calls had read, and gives the
    // reason instead of an old value.
    auto hidden = cpu.sample(false);
    ASSERT_TRUE(hidden.hasValue());
    EXPECT_EQ(hidden.valuePtr()->cores[0].frequencyMHz,
              Reading<double>::unavailable("not read while the panel is hidden"));
    EXPECT_EQ(hidden.valuePtr()->cores[0].maxFrequencyMHz, std::nullopt);
}

TEST(CPUProvider, WithoutCpufreqOrSensorsUsageStillReads) {
    ProviderContext context;
    writeStat(context.tree, {{0, 0, 0, 0}, {0, 0, 0, 0}});
    context.tree.write("sys/devices/system/cpu/present", "0-1\n");
    CPUProvider cpu;
    EXPECT_EQ(cpu.sample(true), waiting);
    // cpu0 gains 10 busy and 30 idle ticks, so 10 / 40 is 0.25. cpu1 does not move, and its zero
    // total must give 0 instead of a division by zero.
    writeStat(context.tree, {{10, 0, 0, 30}, {0, 0, 0, 0}});
    auto reading = cpu.sample(true);
    ASSERT_TRUE(reading.hasValue());
    const auto& cores = reading.valuePtr()->cores;
    ASSERT_EQ(cores.size(), 2u);
    EXPECT_DOUBLE_EQ(cores[0].usage, 0.25);
    EXPECT_EQ(cores[1].usage, 0) << "no tick passed";
    EXPECT_EQ(cores[0].tier, CoreTier::performance) << "every CPU of a uniform machine is P";
    EXPECT_FALSE(cores[0].frequencyMHz.hasValue()) << "no cpufreq, no frequency";
    EXPECT_EQ(reading.valuePtr()->temperature,
              Reading<Temperature>::unavailable("no CPU thermal sensor answered"));

    // Once the counters cannot be read, the call fails as a whole and does not repeat the last
    // good sample.
    context.tree.remove("proc/stat");
    EXPECT_EQ(cpu.sample(true), Reading<CPUSample>::unavailable("host_processor_info failed"));
}

TEST(CPUProvider, LettersOrderCoresAndPickTheirRecords) {
    ProviderContext context;
    writeCpus(context.tree, "PEPE");
    // Both tables have two steps, as do both kinds of channel, so the step count alone cannot tell
    // them apart. The expected values show table 5 serving the P cores and table 1 the E cores.
    writeTable(context.tree, 5, {600000, 3228000});
    writeTable(context.tree, 1, {700000, 2000000});
    // The first two blocks are all zero, so the times in the third are also the differences. PCPU1
    // spends all its time in V1, the second entry of its table, hence 3228 MHz.
    writeChannels(context.tree, "ECPU0: IDLE 0, V0 0, V1 0\nECPU1: IDLE 0, V0 0, V1 0\n"
                                "PCPU0: IDLE 0, V0 0, V1 0\nPCPU1: IDLE 0, V0 0, V1 0\n--\n"
                                "ECPU0: IDLE 0, V0 0, V1 0\nECPU1: IDLE 0, V0 0, V1 0\n"
                                "PCPU0: IDLE 0, V0 0, V1 0\nPCPU1: IDLE 0, V0 0, V1 0\n--\n"
                                "ECPU0: IDLE 0, V0 100, V1 0\nECPU1: IDLE 0, V0 0, V1 100\n"
                                "PCPU0: IDLE 50, V0 50, V1 0\nPCPU1: IDLE 0, V0 0, V1 100\n");
    // Written once and left alone: the frequencies are expected although no CPU tick passes
    // between the two calls.
    writeStat(context.tree, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    CPUProvider cpu;
    EXPECT_EQ(cpu.sample(true), waiting);
    auto reading = cpu.sample(true);
    ASSERT_TRUE(reading.hasValue());
    const auto& cores = reading.valuePtr()->cores;
    // P cores come first and CPU order holds within a group, so index 1 is CPU 2 and index 3 is
    // CPU 3. Channels are matched by position in the group, not by CPU number.
    EXPECT_EQ(ids(*reading.valuePtr()), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(cores[1].number, 2);
    EXPECT_EQ(cores[1].frequencyMHz, Reading<double>::of(3228)) << "CPU 2 takes the second P record";
    EXPECT_EQ(cores[1].maxFrequencyMHz, 3228);
    EXPECT_EQ(cores[3].frequencyMHz, Reading<double>::of(2000)) << "CPU 3 takes the second E record";
    EXPECT_EQ(cores[3].maxFrequencyMHz, 2000);
    EXPECT_EQ(cores[3].group, 1);
}

TEST(CPUProvider, ChannelCountsAndMissingLettersAreExplained) {
    ProviderContext context;
    writeCpus(context.tree, "PEPEP"); // six CPUs in proc/stat: cpu5 has no letter
    writeChannels(context.tree,
                  "ECPU0: IDLE 0, V0 0\nECPU1: IDLE 0, V0 0\nPCPU0: IDLE 0, V0 0\nPCPU1: IDLE 0, V0 0\n"
                  "--\nECPU0: IDLE 0, V0 0\nECPU1: IDLE 0, V0 0\nPCPU0: IDLE 0, V0 0\nPCPU1: IDLE 0, V0 0\n"
                  "--\nECPU0: IDLE 0, V0 0\nECPU1: IDLE 0, V0 0\nPCPU0: IDLE 0, V0 0\nPCPU1: IDLE 0, V0 0\n");
    writeStat(context.tree, std::vector<std::array<int, 4>>(6, {0, 0, 0, 0}));
    CPUProvider cpu;
    EXPECT_EQ(cpu.sample(true), waiting);
    auto reading = cpu.sample(true);
    ASSERT_TRUE(reading.hasValue());
    const auto& cores = reading.valuePtr()->cores;
    EXPECT_EQ(ids(*reading.valuePtr()), (std::vector<int>{0, 2, 4, 1, 3, 5}));
    // One channel too few costs all three P cores their frequency, since nothing says which of
    // them lacks a record.
    for (int k : {0, 1, 2}) {
        EXPECT_EQ(cores[k].frequencyMHz,
                  Reading<double>::unavailable("IOReport has 2 PCPU channels for 3 P cores"));
    }
    EXPECT_EQ(
        cores[3].frequencyMHz,
        Reading<double>::unavailable("no frequency table (voltage-states<N>-sram) was found in the registry, "
                                     "needed for E cores"))
        << "E cores have their channels, only no table";
    EXPECT_EQ(cores[5].frequencyMHz,
              Reading<double>::unavailable("IODeviceTree gives no cluster type for this core"));
    EXPECT_EQ(cores[5].tier, CoreTier::unknown);
    EXPECT_EQ(cores[5].group, 1) << "joins the last lettered group";
    // Groups may mix tiers: CPU 5 follows E cores 1 and 2 and so gets number 3, though its tier is
    // unknown.
    EXPECT_EQ(cores[5].number, 3);
}

TEST(CPUProvider, TableTextsSayWhichTableIsMissing) {
    struct Case {
        std::vector<std::pair<int, std::vector<std::uint32_t>>> tables;
        const char* reason;
    };
    // In the first case the table has three entries for the two steps V0 and V1, so it is refused.
    // In the second both tables fit but start at 600 and 700 MHz, so picking either would be a
    // guess.
    const std::vector<Case> cases = {
        {{{1, {600000, 900000, 1200000}}},
         "none of the 1 frequency tables has the 2 steps IOReport reports for E cores"},
        {{{7, {600000, 900000}}, {8, {700000, 900000}}},
         "2 frequency tables have the 2 steps of E cores and differ; which is theirs is not known"},
    };
    for (const auto& c : cases) {
        ProviderContext context;
        writeCpus(context.tree, "EE");
        for (const auto& [index, khz] : c.tables) {
            writeTable(context.tree, index, khz);
        }
        const std::string block = "ECPU0: IDLE 5, V0 5, V1 0\nECPU1: IDLE 5, V0 0, V1 5\n";
        writeChannels(context.tree, block + "--\n" + block + "--\n" + block);
        writeStat(context.tree, {{0, 0, 0, 0}, {0, 0, 0, 0}});
        CPUProvider cpu;
        cpu.sample(true);
        auto reading = cpu.sample(true);
        ASSERT_TRUE(reading.hasValue());
        EXPECT_EQ(reading.valuePtr()->cores[0].frequencyMHz, Reading<double>::unavailable(c.reason));
        // The maximum comes from the same table as the frequency, so without a settled table it is
        // absent too.
        EXPECT_EQ(reading.valuePtr()->cores[0].maxFrequencyMHz, std::nullopt);
    }
}

TEST(CPUProvider, PerformanceLevelsNameTheTiers) {
    ProviderContext context;
    writeCpus(context.tree, "PE");
    // The names are listed from level 0 down, one CPU each. The first level is called Super, which
    // wins over the letter P of CPU 0.
    context.tree.write("rumo/sysctl",
                       "hw.nperflevels=2\nhw.perflevel0.name=Super\nhw.perflevel0.logicalcpu=1\n"
                       "hw.perflevel1.name=Efficiency\nhw.perflevel1.logicalcpu=1\n");
    writeStat(context.tree, {{0, 0, 0, 0}, {0, 0, 0, 0}});
    CPUProvider cpu;
    // Tiers belong to a core's identity, so samples without detail are enough to see them.
    cpu.sample(false);
    auto reading = cpu.sample(false);
    ASSERT_TRUE(reading.hasValue());
    EXPECT_EQ(reading.valuePtr()->cores[0].tier, CoreTier::superCore);
    EXPECT_EQ(reading.valuePtr()->cores[1].tier, CoreTier::efficiency);
}
TEST(CPUProvider, AChangedCpuCountStartsOverAndRebuildsTheIdentities) {
    ProviderContext context;
    writeCpus(context.tree, "PP");
    writeStat(context.tree, {{0, 0, 0, 0}, {0, 0, 0, 0}});
    CPUProvider cpu;
    EXPECT_EQ(cpu.sample(false), waiting);
    writeStat(context.tree, {{10, 0, 0, 10}, {0, 0, 0, 0}});
    EXPECT_TRUE(cpu.sample(false).hasValue());

    // A third CPU comes online: its counters have no past, so this call only stores them.
    writeStat(context.tree, {{20, 0, 0, 20}, {0, 0, 0, 0}, {5, 0, 0, 5}});
    EXPECT_EQ(cpu.sample(false), waiting);
    // Measured from the counters of the waiting call: cpu0 goes from 20 busy and 20 idle to 30 and
    // 20, so 10 of 10 ticks are busy. Against the call before that it would be 20 of 30.
    writeStat(context.tree, {{30, 0, 0, 20}, {0, 0, 0, 0}, {5, 0, 0, 15}});
    auto reading = cpu.sample(false);
    ASSERT_TRUE(reading.hasValue()) << *reading.reason();
    const auto& cores = reading.valuePtr()->cores;
    ASSERT_EQ(cores.size(), 3u);
    EXPECT_DOUBLE_EQ(cores[0].usage, 1.0);
    EXPECT_EQ(cores[2].id, 2);
    EXPECT_DOUBLE_EQ(cores[2].usage, 0.0);
    EXPECT_EQ(cores[2].tier, CoreTier::unknown) << "the newcomer has no letter";

    writeStat(context.tree, {{40, 0, 0, 20}, {0, 0, 0, 0}});
    EXPECT_EQ(cpu.sample(false), waiting) << "and so does one that goes away";
    // A second call with the same two CPUs is enough to recover; the departed third one leaves no
    // core behind.
    writeStat(context.tree, {{40, 0, 0, 30}, {0, 0, 0, 0}});
    reading = cpu.sample(false);
    ASSERT_TRUE(reading.hasValue());
    EXPECT_EQ(reading.valuePtr()->cores.size(), 2u);
}

TEST(CPUProvider, AFailedIOReportSampleLeavesEveryCoreWithoutFrequency) {
    ProviderContext context;
    writeCpus(context.tree, "PP");
    // The opening line makes the IOReport side fail although both channels are listed. The sample
    // still has a value, because usage comes from proc/stat alone.
    writeChannels(context.tree, "no subscription\nPCPU0: IDLE 0, V0 0\nPCPU1: IDLE 0, V0 0\n");
    writeStat(context.tree, {{0, 0, 0, 0}, {0, 0, 0, 0}});
    CPUProvider cpu;
    cpu.sample(true);
    auto reading = cpu.sample(true);
    ASSERT_TRUE(reading.hasValue());
    for (const auto& core : reading.valuePtr()->cores) {
        EXPECT_EQ(core.frequencyMHz, Reading<double>::unavailable("IOReport returned no CPU sample"));
    }
    // The underlying cause shows up in the description, while the cores carry only the general
    // reason.
    EXPECT_EQ(cpu.describeStates().find("no subscription") != std::string::npos, true);
}
