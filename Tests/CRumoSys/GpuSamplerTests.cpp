/*
 * Checks the GPU sampler through its C interface: active share and clocks for an interval, energy
 * in joules, the text report, and the separate statistics call. Some tests script channel samples,
 * separated by "--" lines; others start from a card fixture and move its files and clock by hand.
 * Creating a sampler takes the first sample, so the tree must be installed before that, and an
 * update covers the time since the sample before it.
 */
#include "CRumoSys.h"
#include "Support/FixtureTree.h"
#include "Support/FrequencyEntries.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using rumo::testing::FixtureTree;
using rumo::testing::frequencyEntries;

namespace {

constexpr const char* statesScript = "rumo/ioreport/GPU Stats/GPU Performance States";
constexpr const char* energyScript = "rumo/ioreport/Energy Model/Energy Model";

// Lets unique_ptr destroy the sampler on every way out of a test, including the early return of a
// failed ASSERT. The tests declare the tree first, so the sampler goes before the tree does.
struct SamplerDeleter {
    void operator()(rumo_gpu_sampler* s) const { rumo_gpu_sampler_destroy(s); }
};
using Sampler = std::unique_ptr<rumo_gpu_sampler, SamplerDeleter>;

Sampler create() {
    return Sampler(rumo_gpu_sampler_create());
}

// The returned count is the length of the text, and the buffer is cut to it so that no padding
// zeros remain. A failed call gives an empty string, in which no expected line can be found.
std::string describe(rumo_gpu_sampler* sampler) {
    std::string text(32768, '\0');
    int32_t n = rumo_gpu_sampler_describe(sampler, text.data(), static_cast<int32_t>(text.size()));
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

// Lowest byte first, so 6 becomes 06 00 00 00, the form in which the tests store perf-state-count.
std::string le32(std::uint32_t v) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) {
        bytes += static_cast<char>((v >> (8 * i)) & 0xff);
    }
    return bytes;
}

// The GPU node named sgx with the given table, and optionally a perf-state-count.
void writeSgx(const FixtureTree& tree, const std::string& states, std::optional<std::string> count = {}) {
    tree.write("rumo/registry/arm-io/sgx/.class", "AppleARMIODevice\n");
    tree.write("rumo/registry/arm-io/sgx/perf-states", states);
    // Without a count the property is left out altogether, which is not the same as writing an
    // empty one.
    if (count) {
        tree.write("rumo/registry/arm-io/sgx/perf-state-count", *count);
    }
}

// The same five values twice over: with a declared count of 6, one state is powered down and the
// other 5 match the first half of the list.
std::string tenValues() {
    return frequencyEntries({400000, 500000, 600000, 700000, 800000, 400000, 500000, 600000, 700000, 800000});
}

} // namespace

// A GPUPH interval over `states` active states in which only the first one ran.
std::string firstStateBusy(int states) {
    std::string zero = "GPUPH: OFF 0";
    std::string after = "GPUPH: OFF 10";
    // OFF and P1 each gain 10 between the two samples, so the active share is 10 / 20 = 0.5 and
    // the mean clock is that of the first table value, however many states there are.
    for (int n = 1; n <= states; ++n) {
        zero += ", P" + std::to_string(n) + " 0";
        after += ", P" + std::to_string(n) + (n == 1 ? " 10" : " 0");
    }
    return zero + "\n--\n" + after + "\n";
}

TEST(GpuSampler, StateCountDecidesHowManyTableValuesCount) {
    struct Case {
        std::string states;
        std::optional<std::string> count;
        int32_t used;      // table values the sampler works with
        double first, top; // the first state's MHz, the highest in use
        const char* line;  // what the report says of it
    };
    // Six declared states leave 5 active ones, and 10 values are two sets of 5, so the first set
    // is used; 9 values do not split that way and are all kept. The table 900, 300 keeps its
    // order, so the first state runs at 900 although the report gives the range as 300-900. A
    // count of three bytes, or one of 65, is treated as if there were none.
    const Case cases[] = {
        {tenValues(), le32(6), 5, 400, 800,
         " table sgx perf-states 5 values 400-800 MHz\n values in order, the n-th for the n-th active state: "
         "400 500 600 700 800\n the node declares 6 states (perf-state-count): one powered down and these 5, "
         "of the 10 values it lists\n"},
        {frequencyEntries({400000, 500000, 600000, 700000, 800000, 900000, 1000000, 1100000, 1200000}),
         le32(6), 9, 400, 1200,
         " the node declares 6 states (perf-state-count), which does not divide the 9 values it lists; all "
         "are kept\n"},
        {frequencyEntries({900000, 300000}), std::nullopt, 2, 900, 900,
         " table sgx perf-states 2 values 300-900 MHz\n values in order, the n-th for the n-th active state: "
         "900 300\n the node has no perf-state-count; all 2 values it lists are kept\n"},
        {frequencyEntries({300000, 900000}), le32(6).substr(0, 3), 2, 300, 900,
         " the node has no perf-state-count; all 2 values it lists are kept\n"},
        {frequencyEntries({300000, 900000}), le32(65), 2, 300, 900,
         " the node has no perf-state-count; all 2 values it lists"},
    };
    for (const auto& c : cases) {
        FixtureTree tree;
        writeSgx(tree, c.states, c.count);
        tree.write(statesScript, firstStateBusy(c.used));
        tree.install();
        auto sampler = create();
        rumo_gpu_freq out{};
        ASSERT_EQ(rumo_gpu_sampler_update(sampler.get(), &out), 0) << c.line;
        EXPECT_EQ(out.table_values, c.used) << c.line;
        EXPECT_EQ(out.active_states, c.used) << c.line;
        EXPECT_DOUBLE_EQ(out.active, 0.5) << c.line;
        EXPECT_DOUBLE_EQ(out.mhz, c.first) << c.line;
        EXPECT_DOUBLE_EQ(out.max_mhz, c.top) << c.line;
        EXPECT_NE(describe(sampler.get()).find(c.line), std::string::npos) << describe(sampler.get());
    }
}

TEST(GpuSampler, StatePastTheTableUsedInTheIntervalHasNoFrequency) {
    FixtureTree tree;
    writeSgx(tree, frequencyEntries({600000, 1200000}));
    // Creation uses up the first of the three samples, which leaves exactly two intervals. P3
    // gains nothing in the first and 10 in the second.
    tree.write(statesScript, "GPUPH: OFF 0, P1 0, P2 0, P3 0\n--\nGPUPH: OFF 50, P1 25, P2 25, P3 0\n--\n"
                             "GPUPH: OFF 100, P1 50, P2 50, P3 10\n");
    tree.install();
    auto sampler = create();
    EXPECT_NE(describe(sampler.get()).find(" no sample yet\n"), std::string::npos);

    rumo_gpu_freq out{};
    ASSERT_EQ(rumo_gpu_sampler_update(sampler.get(), &out), 0);
    // Of 100 units 50 are active, split evenly between 600 and 1200, which gives the mean of 900.
    // P3 lies past the table but was not used, so it spoils nothing.
    EXPECT_DOUBLE_EQ(out.active, 0.5);
    EXPECT_DOUBLE_EQ(out.mhz, 900);
    EXPECT_DOUBLE_EQ(out.max_mhz, 1200);
    EXPECT_EQ(out.beyond_index, -1);
    EXPECT_NE(describe(sampler.get())
                  .find(" GPUPH: OFF 50, P1 25, P2 25, P3 0; 3 active states, 1 beyond the "
                        "table's 2 values (P3), none used in this sample, so the others are "
                        "read from the table in order\n"),
              std::string::npos);

    // P3 now has residency but no table value. A mean over the other states would be wrong for
    // this interval, so both clocks become -1 and the state is named instead.
    ASSERT_EQ(rumo_gpu_sampler_update(sampler.get(), &out), 0);
    EXPECT_EQ(out.mhz, -1);
    EXPECT_EQ(out.max_mhz, -1);
    EXPECT_EQ(out.beyond_index, 3);
    EXPECT_STREQ(out.beyond_name, "P3");
    EXPECT_NE(describe(sampler.get()).find("used in this sample: P3, so it has no frequency\n"),
              std::string::npos);

    EXPECT_EQ(rumo_gpu_sampler_update(sampler.get(), &out), -1) << "the script has run out";
}

TEST(GpuSampler, OnlyAChannelNamedGpuphIsRead) {
    FixtureTree tree;
    writeSgx(tree, frequencyEntries({600000}));
    tree.write(statesScript, "GPU0: OFF 0, P1 0\n--\nGPU0: OFF 5, P1 5\n");
    tree.install();
    auto sampler = create();
    rumo_gpu_freq out{};
    // A value no update would produce here, so that the check below can tell an untouched result
    // from one that was reset.
    out.mhz = 123;
    EXPECT_EQ(rumo_gpu_sampler_update(sampler.get(), &out), -1);
    EXPECT_EQ(out.mhz, 123) << "nothing is written without the channel";
    // The report still lists the channel that was there, with its residencies for the interval,
    // which helps to see why no frequency came out.
    EXPECT_NE(describe(sampler.get()).find(" GPU0: OFF 5, P1 5; 1 active states\n"), std::string::npos);
}

TEST(GpuSampler, EnergyCountsOnlyJoulesItCanScale) {
    struct Case {
        const char* script;
        double joules;
    };
    // The result is the counter's difference times its unit: 3500 - 1000 = 2500 uJ is 0.0025 J,
    // and the CPU channel beside it is ignored. The units nJ, uJ and mJ are scaled; the rows with
    // J and Wh give -1, as does a counter that goes down.
    const Case cases[] = {
        {"CPU Energy = 0 mJ\nGPU Energy = 1000 uJ\n--\nCPU Energy = 7 mJ\nGPU Energy = 3500 uJ\n", 0.0025},
        {"GPU Energy = 0 nJ\n--\nGPU Energy = 2000000000 nJ\n", 2},
        {"GPU Energy = 0 mJ\n--\nGPU Energy = 40 mJ\n", 0.04},
        {"GPU Energy = 0 Wh\n--\nGPU Energy = 1 Wh\n", -1},
        {"GPU Energy = 0 J\n--\nGPU Energy = 1 J\n", -1},
        {"GPU Energy = 10 uJ\n--\nGPU Energy = 5 uJ\n", -1}, // a counter going back
        {"CPU Energy = 0 mJ\n--\nCPU Energy = 7 mJ\n", -1},  // no GPU channel, no subscription
    };
    for (const auto& c : cases) {
        FixtureTree tree;
        tree.write(energyScript, c.script);
        tree.install();
        auto sampler = create();
        // No update is needed first, since creation has already taken the sample that the energy
        // is counted from.
        EXPECT_DOUBLE_EQ(rumo_gpu_sampler_energy(sampler.get()), c.joules) << c.script;
    }
    EXPECT_EQ(rumo_gpu_sampler_energy(nullptr), -1);
}

TEST(GpuSampler, AmdgpuCardEndToEnd) {
    FixtureTree tree("gpu/amdgpu");
    tree.install();
    auto sampler = create();
    // The clock moves only after creation, which makes the first interval exactly one second long.
    tree.advanceSeconds(1);

    rumo_gpu_freq out{};
    ASSERT_EQ(rumo_gpu_sampler_update(sampler.get(), &out), 0);
    EXPECT_DOUBLE_EQ(out.active, 0.37);
    EXPECT_DOUBLE_EQ(out.mhz, 1200) << "busy time goes to the level nearest the current clock";
    EXPECT_DOUBLE_EQ(out.max_mhz, 2100);
    EXPECT_EQ(out.table_values, 3);
    EXPECT_DOUBLE_EQ(rumo_gpu_sampler_energy(sampler.get()), 35) << "35 W for 1 s";

    auto report = describe(sampler.get());
    EXPECT_NE(report.find(" table card0 perf-states 3 values 500-2100 MHz\n"), std::string::npos) << report;
    EXPECT_NE(report.find("one powered down and these 3, of the 3 values it lists"), std::string::npos);
    EXPECT_NE(report.find("the graphics driver is attached to node card0\n"), std::string::npos);
    // The busy share of 0.37 over one second appears as 370000000 ns, all booked to P2, the 1200
    // MHz level. The rest of the second goes to OFF.
    EXPECT_NE(report.find(" GPUPH: OFF 630000000, P1 0, P2 370000000, P3 0; 3 active states\n"),
              std::string::npos);

    rumo_gpu_stats stats{};
    ASSERT_EQ(rumo_gpu_read_stats(&stats), 0);
    EXPECT_DOUBLE_EQ(stats.utilization, 0.37);
    // The memory figure is a sum of two amounts, 100 MiB and 512 MiB.
    EXPECT_DOUBLE_EQ(stats.memory, 104857600.0 + 536870912.0);
}

TEST(GpuSampler, AnIntervalWithoutAClockIsLeftOutWhole) {
    FixtureTree tree("gpu/amdgpu");
    const std::string sclk = "sys/class/drm/card0/device/pp_dpm_sclk";
    tree.install();
    auto sampler = create();

    tree.advanceSeconds(1);
    // No level carries the asterisk that marks the current one, and the next line removes the
    // measured clock as well, so nothing tells which level the busy time belongs to.
    tree.write(sclk, "0: 500Mhz\n1: 1200Mhz\n2: 2100Mhz\n");
    tree.remove("sys/class/drm/card0/device/hwmon/hwmon2/freq1_input");
    rumo_gpu_freq out{};
    EXPECT_EQ(rumo_gpu_sampler_update(sampler.get(), &out), -1) << "busy time with no clock to name";

    tree.advanceSeconds(1);
    tree.write(sclk, "0: 500Mhz\n1: 1200Mhz *\n2: 2100Mhz\n");
    // The interval is again one second with 0.37 s busy. Had the 0.63 s of idle time from the
    // failed update been carried over, the share would be 0.37 / 1.63, about 0.23.
    ASSERT_EQ(rumo_gpu_sampler_update(sampler.get(), &out), 0);
    EXPECT_DOUBLE_EQ(out.active, 0.37)
        << "the failed interval's idle time is not counted without its busy time";
}

TEST(GpuSampler, IntelIntegratedGraphicsWithoutMemoryFigures) {
    FixtureTree tree("gpu/intel-igpu");
    tree.install();
    rumo_gpu_stats stats{};
    ASSERT_EQ(rumo_gpu_read_stats(&stats), 0);
    // This first call leaves a counter reading behind, from which the later call at the end of the
    // test can work out a share.
    EXPECT_EQ(stats.utilization, -1) << "the idle counter needs an interval";
    EXPECT_EQ(stats.memory, -1);
    auto sampler = create();

    // Over these 2 s a share of 0.25 means 0.5 s active and 1.5 s in the idle state whose
    // residency is written next.
    tree.advanceSeconds(2);
    tree.write("sys/class/drm/card0/power/rc6_residency_ms", "101500\n");
    tree.write("sys/class/powercap/intel-rapl:0:1/energy_uj", "171150\n");
    rumo_gpu_freq out{};
    ASSERT_EQ(rumo_gpu_sampler_update(sampler.get(), &out), 0);
    EXPECT_DOUBLE_EQ(out.active, 0.25);
    EXPECT_DOUBLE_EQ(out.mhz, 700) << "the requested clock while gt_act_freq_mhz reads 0";
    EXPECT_DOUBLE_EQ(out.max_mhz, 1100);
    EXPECT_EQ(out.table_values, 17);
    // The new reading of 171150 uJ is only about 0.17 J, so 0.5 J can come out only if the
    // counter's wrap is taken into account.
    EXPECT_DOUBLE_EQ(rumo_gpu_sampler_energy(sampler.get()), 0.5) << "uncore energy, unwrapped";

    ASSERT_EQ(rumo_gpu_read_stats(&stats), 0);
    EXPECT_DOUBLE_EQ(stats.utilization, 0.25);
    EXPECT_EQ(stats.memory, -1);
}

TEST(GpuSampler, WithoutAGpuEveryReadingFailsCleanly) {
    FixtureTree tree;
    tree.install();
    auto sampler = create();
    // Creation succeeds even without a GPU, so that the report can still say what was looked for
    // and not found.
    ASSERT_TRUE(sampler);
    rumo_gpu_freq out{};
    EXPECT_EQ(rumo_gpu_sampler_update(sampler.get(), &out), -1);
    EXPECT_EQ(rumo_gpu_sampler_energy(sampler.get()), -1);
    rumo_gpu_stats stats{};
    EXPECT_EQ(rumo_gpu_read_stats(&stats), -1);
    EXPECT_EQ(rumo_gpu_sampler_update(nullptr, &out), -1);
    EXPECT_EQ(rumo_gpu_sampler_describe(nullptr, nullptr, 0), -1);

    auto report = describe(sampler.get());
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(report.rfind("== GPU frequency\n", 0), 0u);
    for (const char* line :
         {" none found\n", "properties named perf-state* in the device tree:\n none\n",
          "no graphics driver (IOAccelerator) with a parent node\n", " the group has no channels\n"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    }

    // Too small for the full report. What comes back is the heading and a truncation mark, not a
    // line cut off in the middle.
    char tiny[120];
    int32_t n = rumo_gpu_sampler_describe(sampler.get(), tiny, sizeof tiny);
    EXPECT_EQ(std::string(tiny, static_cast<std::size_t>(n)), "== GPU frequency\n(output truncated)\n");
}
