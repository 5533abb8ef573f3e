/*
 * Checks the CPU sampler's records and the cluster letters of the logical CPUs. Each test writes
 * or copies a tree, installs it, creates a sampler and then updates it, as the sampler keeps the
 * context present at its creation. One group of tests replays scripted channel samples against
 * frequency tables; another rewrites Linux counters between updates. The helpers below turn an
 * update into a count and a list of records that can be searched by channel name.
 */
#include "CRumoSys.h"
#include "Support/FixtureTree.h"
#include "Support/FrequencyEntries.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using rumo::testing::FixtureTree;
using rumo::testing::frequencyEntries;

namespace {

// Path of the replay script inside a tree. It holds samples separated by "--", or starts with "no
// subscription" to make the group refuse.
constexpr const char* script = "rumo/ioreport/CPU Stats/CPU Core Performance States";

// The raw result is kept beside the records because -1 and 0 both leave the list empty but mean
// failure and no channels.
struct Update {
    int32_t count;
    std::vector<rumo_core_freq> records;
};

// The array has room for 128 records whatever max says, so max must not exceed 128. Afterwards the
// list is cut to the returned count, and to nothing for 0 or -1.
Update update(rumo_cpu_sampler* sampler, int32_t max = 128) {
    std::vector<rumo_core_freq> records(128);
    int32_t n = rumo_cpu_sampler_update(sampler, records.data(), max);
    records.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return {n, records};
}

// Keeps the order of the records, so comparing the result also checks the sampler's sorting.
std::vector<std::string> names(const Update& u) {
    std::vector<std::string> out;
    for (const auto& r : u.records) {
        out.emplace_back(r.channel);
    }
    return out;
}

// The pointer goes into the update's own list: it is valid only until that Update is destroyed or
// assigned again. Null means that no record has the name.
const rumo_core_freq* find(const Update& u, const std::string& name) {
    for (const auto& r : u.records) {
        if (name == r.channel) {
            return &r;
        }
    }
    return nullptr;
}

// A tree with a power manager holding the given tables and one replayed interval of the given channels.
void writeTables(const FixtureTree& tree, const std::vector<std::pair<int, std::string>>& tables) {
    // The class is needed as well as the node name: the power manager is looked up as an
    // AppleARMIODevice named pmgr.
    tree.write("rumo/registry/arm-io/pmgr/.class", "AppleARMIODevice\n");
    for (const auto& [index, bytes] : tables) {
        // The index becomes part of the property name, and the choice between differing tables
        // depends on it.
        tree.write("rumo/registry/arm-io/pmgr/voltage-states" + std::to_string(index) + "-sram", bytes);
    }
}

// Writes the two samples one update needs: the counters at the start, the separator, then the
// counters at the end.
void writeInterval(const FixtureTree& tree, const std::string& zero, const std::string& after) {
    tree.write(script, zero + "\n--\n" + after + "\n");
}

} // namespace

// The active share is the time in running states over all time, with OFF and IDLE both in the
// total: for PCPU0, 60 of 100. The frequency is weighted over the running states alone: (20 * 600
// + 40 * 3228) / 60 = 2352 MHz.
TEST(CpuSampler, ResidencyWeightedFrequenciesPerCore) {
    FixtureTree tree("cpu/pmgr");
    tree.install();
    auto* sampler = rumo_cpu_sampler_create();
    ASSERT_NE(sampler, nullptr);
    auto u = update(sampler);
    ASSERT_EQ(u.count, 6);
    EXPECT_EQ(names(u),
              (std::vector<std::string>{"ECPU0", "ECPU1", "PCPU0", "PCPU1", "PCPU2", "PACC0_PCPU1"}));

    // OFF 10, IDLE 30, then 20 and 40 in two states with the P table 600 and 3228 MHz.
    const auto* p0 = find(u, "PCPU0");
    EXPECT_EQ(p0->kind, 'P');
    EXPECT_EQ(p0->index, 0);
    EXPECT_DOUBLE_EQ(p0->active, 0.6);
    EXPECT_DOUBLE_EQ(p0->mhz, 2352);
    EXPECT_DOUBLE_EQ(p0->max_mhz, 3228);
    EXPECT_EQ(p0->steps, 2);
    EXPECT_EQ(p0->tables, 2);
    EXPECT_EQ(p0->fitting, 2) << "both tables have two values and differ, so P takes index 5";

    const auto* e1 = find(u, "ECPU1");
    EXPECT_DOUBLE_EQ(e1->mhz, (30 * 600 + 20 * 1800) / 50.0) << "E takes index 1";
    EXPECT_DOUBLE_EQ(e1->max_mhz, 1800);

    const auto* e0 = find(u, "ECPU0");
    EXPECT_DOUBLE_EQ(e0->active, 0) << "all of it idle";
    EXPECT_DOUBLE_EQ(e0->mhz, 600) << "idle-only reads the table's first value";

    const auto* p1 = find(u, "PCPU1");
    // OFF and IDLE are zero here too, so there is no total to divide by; -1 keeps this case apart
    // from a core that was idle throughout, which reads 0.
    EXPECT_DOUBLE_EQ(p1->active, -1) << "no time reported";

    const auto* p2 = find(u, "PCPU2");
    EXPECT_EQ(p2->steps, 3);
    EXPECT_EQ(p2->fitting, 0);
    EXPECT_DOUBLE_EQ(p2->mhz, -1) << "no table fits, so none may be taken";
    EXPECT_DOUBLE_EQ(p2->max_mhz, -1);

    // The first update used up both samples of the script, so the next has nothing to compare and
    // must fail, not repeat old values.
    EXPECT_EQ(update(sampler).count, -1) << "the replay has no third sample";
    rumo_cpu_sampler_destroy(sampler);
}

// A table fits a core when it has as many steps as the core has running states. If several fit and
// agree, any of them will do; if they differ, only the letter's preferred index settles it, 1 for
// E and 5 for P.
TEST(CpuSampler, WhichTableACoreUses) {
    const std::string two = "OFF 0, IDLE 0, V0 0, V1 0";
    // Equal time in both states makes the expected value the plain mean of the table: 1500 for
    // 1000 and 2000 MHz, 2000 for 1000 and 3000 MHz. The result therefore shows which table was
    // used.
    const std::string interval = "OFF 0, IDLE 50, V0 25, V1 25";
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> tables;
        const char* channel;
        double mhz;
        int fitting;
    };
    const Case cases[] = {
        {"tables that agree: the first",
         {{2, frequencyEntries({1000'000, 2000'000})}, {7, frequencyEntries({1000'000, 2000'000})}},
         "PCPU0",
         1500,
         2},
        {"differing tables, neither of index 5: a P core gets none",
         {{1, frequencyEntries({1000'000, 2000'000})}, {2, frequencyEntries({1000'000, 3000'000})}},
         "PCPU0",
         -1,
         2},
        {"differing tables: E prefers index 1",
         {{1, frequencyEntries({1000'000, 2000'000})}, {5, frequencyEntries({1000'000, 3000'000})}},
         "ECPU0",
         1500,
         2},
        {"differing tables: other letters have no preference",
         {{1, frequencyEntries({1000'000, 2000'000})}, {5, frequencyEntries({1000'000, 3000'000})}},
         "MCPU0",
         -1,
         2},
        {"one fitting table among others",
         {{1, frequencyEntries({1000'000})}, {3, frequencyEntries({1000'000, 3000'000})}},
         "PCPU0",
         2000,
         1},
    };
    for (const auto& c : cases) {
        // A new tree for each case keeps the tables of the previous one from being counted as
        // fitting.
        FixtureTree tree;
        writeTables(tree, c.tables);
        writeInterval(tree, std::string(c.channel) + ": " + two, std::string(c.channel) + ": " + interval);
        tree.install();
        auto* sampler = rumo_cpu_sampler_create();
        auto u = update(sampler);
        ASSERT_EQ(u.count, 1) << c.what;
        EXPECT_DOUBLE_EQ(u.records[0].mhz, c.mhz) << c.what;
        // The fitting count explains a frequency of -1: 2 means that the tables disagree, 0 that
        // none has the right number of steps.
        EXPECT_EQ(u.records[0].fitting, c.fitting) << c.what;
        // The active share needs no table, so it is 0.5 even where no frequency can be given.
        EXPECT_DOUBLE_EQ(u.records[0].active, 0.5) << c.what;
        rumo_cpu_sampler_destroy(sampler);
    }
}

// Three limits are tested: the length of a channel name, 64 states for a frequency, and the
// caller's maximum number of records.
TEST(CpuSampler, RecordsStayWithinTheirLimits) {
    FixtureTree tree;
    writeTables(tree, {{5, frequencyEntries({1000'000})}});
    const std::string longName = "PACC0_CLUSTER_COMPLEX_NUMBER_PCPU12"; // 35 bytes; cut, it would read PCPU1
    std::string states;
    // Makes V0 to V64, which is 65 states and one more than a frequency is worked out for. The
    // record still reports all 65 as its steps.
    for (int i = 0; i < 65; ++i) {
        states += ", V" + std::to_string(i) + " 1";
    }
    // PCPU1 is written before PCPU0 and ECPU0 on purpose: the order of the script then differs
    // from the sorted order, which both updates below rely on.
    writeInterval(
        tree,
        "PCPU1: IDLE 0, V0 0\nPCPU0: IDLE 0, V0 0\n" + longName + ": IDLE 0, V0 0\nECPU0: IDLE 0" + states,
        "PCPU1: IDLE 1, V0 1\nPCPU0: IDLE 1, V0 3\n" + longName + ": IDLE 1, V0 1\nECPU0: IDLE 1" + states);
    tree.install();
    auto* sampler = rumo_cpu_sampler_create();
    auto u = update(sampler);
    EXPECT_EQ(names(u), (std::vector<std::string>{"ECPU0", "PCPU0", "PCPU1"})) << "the long name is skipped";
    const auto* e0 = find(u, "ECPU0");
    EXPECT_EQ(e0->steps, 65);
    EXPECT_DOUBLE_EQ(e0->mhz, -1) << "more than 64 states";
    EXPECT_EQ(e0->fitting, 0);
    rumo_cpu_sampler_destroy(sampler);

    // Installing again gives a fresh context, so the new sampler replays the script from its first
    // sample.
    tree.install();
    sampler = rumo_cpu_sampler_create();
    u = update(sampler, 1);
    // The limit applies before the sort: a sort over all channels first would have left ECPU0 as
    // the only record.
    EXPECT_EQ(names(u), (std::vector<std::string>{"PCPU1"})) << "at most max records, in channel order";
    rumo_cpu_sampler_destroy(sampler);
}

// Separates failure, which is -1, from an interval that is valid but empty, which is 0.
TEST(CpuSampler, FailuresGiveMinusOne) {
    EXPECT_EQ(update(nullptr).count, -1);
    // Destroying a null sampler must do nothing, so callers need no check of their own.
    rumo_cpu_sampler_destroy(nullptr);

    FixtureTree refused;
    writeTables(refused, {{5, frequencyEntries({1000'000})}});
    refused.write(script, "no subscription\nPCPU0: IDLE 0\n");
    refused.install();
    // A refused subscription shows at the update, not at creation, so a caller that only checks
    // the sampler for null will not notice it.
    auto* sampler = rumo_cpu_sampler_create();
    ASSERT_NE(sampler, nullptr) << "a sampler without a subscription is still made";
    EXPECT_EQ(update(sampler).count, -1);
    rumo_cpu_sampler_destroy(sampler);

    FixtureTree empty;
    // A lone separator stands for two samples without channels.
    empty.write(script, "--\n");
    empty.install();
    sampler = rumo_cpu_sampler_create();
    EXPECT_EQ(update(sampler).count, 0) << "a delta with no channels";
    rumo_cpu_sampler_destroy(sampler);
}

// Installing another tree must not affect a sampler that already exists. The first sampler's 6
// channels and the new one's 0 cannot be mixed up, so each count shows which tree was read.
TEST(CpuSampler, KeepsTheContextItWasCreatedIn) {
    FixtureTree tree("cpu/pmgr");
    tree.install();
    auto* sampler = rumo_cpu_sampler_create();
    FixtureTree other;
    other.write(script, "--\n--\n");
    other.install();
    EXPECT_EQ(update(sampler).count, 6) << "still the first tree's channels";
    auto* fresh = rumo_cpu_sampler_create();
    EXPECT_EQ(update(fresh).count, 0) << "a sampler made now reads the new tree";
    rumo_cpu_sampler_destroy(fresh);
    rumo_cpu_sampler_destroy(sampler);
}

// On Linux the sampler compares counters that only grow, so creating it takes the starting values
// and each file must be rewritten after that. The CPUs appear as channels numbered within their
// letter: cpu0 to cpu3 are ECPU0 to ECPU3, cpu4 and cpu5 are PCPU0 and PCPU1.
TEST(CpuSamplerOnLinux, TwoUpdatesGiveEachCoresShareAndFrequencies) {
    FixtureTree tree("cpu/biglittle");
    tree.install();
    auto* sampler = rumo_cpu_sampler_create();

    // Interval 1. cpu4 (PCPU0): 60 busy ticks, 40 idle; cpufreq counted 20 at 600 MHz and 40 at 3228 MHz.
    // cpu0 (ECPU0): 10 busy, 30 idle; its stats stood still and it runs at 1200 MHz now.
    tree.write("proc/stat", "cpu0 110 0 100 1030\ncpu1 100 0 100 1000\ncpu2 100 0 100 1000\n"
                            "cpu3 100 0 100 1000\ncpu4 150 0 110 1040\ncpu5 100 0 100 1000\n");
    tree.write("sys/devices/system/cpu/cpu4/cpufreq/stats/time_in_state", "600000 120\n3228000 140\n");
    auto u = update(sampler);
    ASSERT_EQ(u.count, 6);
    EXPECT_EQ(names(u), (std::vector<std::string>{"ECPU0", "ECPU1", "ECPU2", "ECPU3", "PCPU0", "PCPU1"}));
    const auto* p0 = find(u, "PCPU0");
    EXPECT_DOUBLE_EQ(p0->active, 0.6);
    EXPECT_DOUBLE_EQ(p0->mhz, 2352);
    EXPECT_DOUBLE_EQ(p0->max_mhz, 3228);
    const auto* e0 = find(u, "ECPU0");
    // 10 busy ticks out of 40 give 0.25. Since time_in_state did not move for this CPU there is
    // nothing to weight, and its current frequency is used.
    EXPECT_DOUBLE_EQ(e0->active, 0.25);
    EXPECT_DOUBLE_EQ(e0->mhz, 1200);
    EXPECT_DOUBLE_EQ(e0->max_mhz, 1800);
    const auto* p1 = find(u, "PCPU1");
    EXPECT_DOUBLE_EQ(p1->active, -1) << "no tick passed on cpu5";

    // Interval 2: cpu4 idles for 100 ticks.
    tree.write("proc/stat", "cpu0 110 0 100 1030\ncpu1 100 0 100 1000\ncpu2 100 0 100 1000\n"
                            "cpu3 100 0 100 1000\ncpu4 150 0 110 1140\ncpu5 100 0 100 1000\n");
    // The new values are measured from the previous update, not from creation; otherwise the 60
    // busy ticks of interval 1 would still count and the share would not be 0. The assignment
    // replaces the records, so p0 has to be looked up again.
    u = update(sampler);
    p0 = find(u, "PCPU0");
    ASSERT_NE(p0, nullptr);
    EXPECT_DOUBLE_EQ(p0->active, 0);
    // A CPU that was idle throughout reads its lowest frequency, 600 MHz, as in the replayed case
    // of ECPU0.
    EXPECT_DOUBLE_EQ(p0->mhz, 600);
    rumo_cpu_sampler_destroy(sampler);
}

// Covers cpufreq drivers that give a range and a current value. In this fixture the first two CPUs
// are the P cores, so PCPU0 is cpu0 and ECPU0 is cpu2, though the E records are sorted first.
TEST(CpuSamplerOnLinux, RangeDriversReadTheCurrentFrequency) {
    FixtureTree tree("cpu/hybrid");
    tree.install();
    auto* sampler = rumo_cpu_sampler_create();
    // cpu0 gains 50 busy and 50 idle ticks, hence the share of 0.5. The 3000 MHz is the current
    // frequency as read, not an average over the interval, and 4700 is the top of the range.
    tree.write("proc/stat",
               "cpu0 150 0 100 1050\ncpu1 100 0 100 1000\ncpu2 110 0 100 1000\ncpu3 100 0 100 1000\n");
    auto u = update(sampler);
    EXPECT_EQ(names(u), (std::vector<std::string>{"ECPU0", "ECPU1", "PCPU0", "PCPU1"}));
    const auto* p0 = find(u, "PCPU0");
    EXPECT_DOUBLE_EQ(p0->active, 0.5);
    EXPECT_DOUBLE_EQ(p0->mhz, 3000);
    EXPECT_DOUBLE_EQ(p0->max_mhz, 4700);
    EXPECT_DOUBLE_EQ(find(u, "ECPU0")->mhz, 1400);
    rumo_cpu_sampler_destroy(sampler);
}

// A machine without cpufreq is not an error: the update gives 0 records and not -1.
TEST(CpuSamplerOnLinux, WithoutCpufreqTheGroupHasNoChannels) {
    FixtureTree tree("cpu/homogeneous");
    tree.install();
    auto* sampler = rumo_cpu_sampler_create();
    EXPECT_EQ(update(sampler).count, 0);
    rumo_cpu_sampler_destroy(sampler);
}

// Entry i of the result is the letter of logical CPU i, so PPEE means that CPUs 0 and 1 are P
// cores.
TEST(CpuClusterTypes, OneLetterPerLogicalCpu) {
    struct Case {
        const char* fixture;
        std::string expected;
    };
    for (const auto& c : {Case{"cpu/hybrid", "PPEE"}, Case{"cpu/biglittle", "EEEEPP"},
                          Case{"cpu/homogeneous", "PP"}, Case{"cpu/pmgr", "EEPP"}}) {
        FixtureTree tree(c.fixture);
        tree.install();
        // The 9s show that unused entries are really written: the largest fixture has 6 CPUs, so
        // entry 7 must have been set to zero by the call.
        uint8_t types[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        int32_t n = rumo_cpu_cluster_types(types, 8);
        ASSERT_EQ(n, static_cast<int32_t>(c.expected.size())) << c.fixture;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(types), n), c.expected) << c.fixture;
        EXPECT_EQ(types[7], 0) << "the rest is zeroed";
    }
}

// Nodes that cannot be placed are passed over without failing the call. Node a puts P at entry 3
// and node e puts M at entry 0; the other three have a bad letter, an id of 16 in a buffer of 4,
// and an id of only 2 bytes.
TEST(CpuClusterTypes, SkipsWhatItCannotPlace) {
    FixtureTree tree;
    tree.write("rumo/registry/cpus/a/cluster-type", "P");
    // The length is given because the id contains zero bytes, at which a plain literal would end.
    tree.write("rumo/registry/cpus/a/logical-cpu-id", std::string("\3\0\0\0", 4));
    tree.write("rumo/registry/cpus/b/cluster-type", "e"); // not a letter A-Z
    tree.write("rumo/registry/cpus/b/logical-cpu-id", std::string("\1\0\0\0", 4));
    tree.write("rumo/registry/cpus/c/cluster-type", "E"); // an id past the buffer
    tree.write("rumo/registry/cpus/c/logical-cpu-id", std::string("\x10\0\0\0", 4));
    tree.write("rumo/registry/cpus/d/cluster-type", "E"); // a short id
    tree.write("rumo/registry/cpus/d/logical-cpu-id", std::string("\0\0", 2));
    // The id may also be an integer property and not four raw bytes.
    tree.write("rumo/registry/cpus/e/.properties", "integer logical-cpu-id = 0\n");
    tree.write("rumo/registry/cpus/e/cluster-type", "M");
    tree.install();
    // Left without initial values, so the zeros expected in entries 1 and 2 must come from the
    // call.
    uint8_t types[4];
    // The result is 4 although only two letters were placed: it tells how far the array is to be
    // read, gaps included.
    EXPECT_EQ(rumo_cpu_cluster_types(types, 4), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(types), 4), std::string("M\0\0P", 4));
    EXPECT_EQ(rumo_cpu_cluster_types(nullptr, 0), 0);

    FixtureTree bare;
    // The registry exists but has no cpus node, which is a failure, unlike the empty buffer above,
    // which gives 0.
    bare.write("rumo/registry/arm-io/.name", "arm-io\n");
    bare.install();
    EXPECT_EQ(rumo_cpu_cluster_types(types, 4), -1) << "no cpus node";
}
