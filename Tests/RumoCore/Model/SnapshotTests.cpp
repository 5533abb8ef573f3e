/*
 * Checks the rules that turn raw readings into what a snapshot reports: module filtering, the
 * machine kind, core groups, mean usage, clamped fractions, the choice of a GPU usage source and
 * the texts of the enumerations. Most tests walk a table of inputs and expected results, with
 * absent, zero, negative and not-a-number values beside ordinary ones. Two outcomes are kept apart
 * throughout: a figure that is out of range is clamped to 0...1, while one that can't be computed
 * gives an empty optional, or zero where the method returns a plain number.
 */
#include "RumoCore/Model/Snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace rumo;

namespace {

// Every ordered comparison with this value is false, so a clamp gives the expected 0 only if it is
// written with that in mind.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint64_t GiB = 1024ULL * 1024 * 1024;

// Only id, group and usage matter to the callers; the remaining values are fixed and the maximum
// frequency is left out.
CoreSample core(int id, int group, double usage = 0.5) {
    return {id, group, CoreTier::performance, 1, usage, Reading<double>::of(1000)};
}

} // namespace

TEST(SnapshotLimited, AllModulesKeepsEverythingAndNoneTurnsEveryModuleOff) {
    Snapshot full = Snapshot::sample(4, 4, 5);
    // A sample has no product name and its time is the epoch. Both are set to something else here,
    // since otherwise the last two checks would pass even if limited() dropped them.
    full.productName = "MacBook Pro";
    full.time = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));

    const auto all = allCases<ModuleID>();
    EXPECT_EQ(full.limited({all.begin(), all.end()}), full);

    Snapshot none = full.limited({});
    // Generic because each module's reading has its own type. Comparing the reason, not just the
    // missing value, tells a module that was turned off from one whose reading failed.
    const auto off = [](const auto& reading) {
        return reading.reason() == std::optional<std::string>(moduleTurnedOff);
    };
    EXPECT_TRUE(off(none.cpu));
    EXPECT_TRUE(off(none.memory));
    EXPECT_TRUE(off(none.network));
    EXPECT_TRUE(off(none.processes));
    EXPECT_TRUE(off(none.gpu));
    EXPECT_TRUE(off(none.power));
    EXPECT_EQ(none.time, full.time);
    EXPECT_EQ(none.productName, full.productName);
}

TEST(SnapshotLimited, EachModuleMapsToItsOwnField) {
    const Snapshot full = Snapshot::sample(2, 2, 3);
    // Two modules that aren't neighbours in the enumeration's order are kept, so a mix-up between
    // fields shows as a wrong value on one side or a surviving one on the other.
    Snapshot some = full.limited({ModuleID::memory, ModuleID::gpu});
    EXPECT_EQ(some.memory, full.memory);
    EXPECT_EQ(some.gpu, full.gpu);
    EXPECT_FALSE(some.cpu.hasValue());
    EXPECT_FALSE(some.network.hasValue());
    EXPECT_FALSE(some.processes.hasValue());
    EXPECT_FALSE(some.power.hasValue());
}

TEST(MachineKindFromProductName, PrefixesAreExactAndCaseSensitive) {
    struct Case {
        const char* name;
        std::optional<MachineKind> kind;
    };
    // The text after the prefix is free, but the prefix must be complete: "Mac" alone begins
    // several of the names and still gives no kind.
    for (const Case& c : {
             Case{"MacBook Pro (14-inch, 2023)", MachineKind::laptop},
             Case{"MacBook Air", MachineKind::laptop},
             Case{"Mac mini", MachineKind::mini},
             Case{"Mac Studio", MachineKind::studio},
             Case{"iMac (24-inch)", MachineKind::iMac},
             Case{"Mac Pro", MachineKind::pro},
             Case{"macbook pro", std::nullopt},
             Case{"imac", std::nullopt},
             Case{"mac pro", std::nullopt},
             Case{"", std::nullopt},
             Case{"Mac", std::nullopt},
         }) {
        EXPECT_EQ(machineKind(c.name), c.kind) << c.name;
    }

    Snapshot snapshot = Snapshot::sample(1, 1, 0);
    EXPECT_EQ(snapshot.machineKind(), std::nullopt);
    snapshot.productName = "Mac Studio";
    EXPECT_EQ(snapshot.machineKind(), MachineKind::studio);
}

TEST(CPUSampleDerived, GroupsSkipEmptyIndicesAndKeepCoreOrder) {
    // Group indices 2 and 0 are used and 1 is not. The result is ordered by index, so group 0 with
    // ids 1 and 3 comes first, then group 2 with ids 0 and 2, although core 0 leads the input.
    CPUSample cpu{{core(0, 2), core(1, 0), core(2, 2), core(3, 0)}, Reading<Temperature>::unavailable("x")};
    auto groups = cpu.groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0][0].id, 1);
    EXPECT_EQ(groups[0][1].id, 3);
    EXPECT_EQ(groups[1][0].id, 0);
    EXPECT_EQ(groups[1][1].id, 2);

    EXPECT_TRUE(CPUSample({}, Reading<Temperature>::unavailable("x")).groups().empty());
}

TEST(CPUSampleDerived, UsageIsTheMeanAndZeroWithoutCores) {
    CPUSample cpu{{core(0, 0, 0.2), core(1, 0, 0.4), core(2, 1, 0.9)},
                  Reading<Temperature>::unavailable("x")};
    // The mean runs over cores, not groups: (0.2 + 0.4 + 0.9) / 3 = 0.5, whereas averaging the two
    // group means would give 0.6.
    EXPECT_DOUBLE_EQ(cpu.usage(), 0.5);
    // Without cores the division would be 0 / 0, so zero is a case of its own.
    EXPECT_EQ(CPUSample({}, Reading<Temperature>::unavailable("x")).usage(), 0);
}

TEST(FrequencyFraction, NeedsAFrequencyAndAPositiveMaximum) {
    struct Case {
        Reading<double> mhz;
        std::optional<double> max;
        std::optional<double> fraction;
    };
    // The frequency is clamped and the maximum is not: 3000 of 2000 gives 1 and -5 gives 0, but a
    // maximum that is zero, absent or not a number leaves no fraction at all.
    for (const Case& c : {
             Case{Reading<double>::of(1000), 2000.0, 0.5},
             Case{Reading<double>::of(3000), 2000.0, 1.0},
             Case{Reading<double>::of(-5), 2000.0, 0.0},
             Case{Reading<double>::of(notANumber), 2000.0, 0.0},
             Case{Reading<double>::of(3000), 0.0, std::nullopt},
             Case{Reading<double>::of(3000), std::nullopt, std::nullopt},
             Case{Reading<double>::of(3000), notANumber, std::nullopt},
             Case{Reading<double>::unavailable("no table"), 2000.0, std::nullopt},
         }) {
        CoreSample sample{0, 0, CoreTier::efficiency, 1, 0, c.mhz, c.max};
        EXPECT_EQ(sample.frequencyFraction(), c.fraction);
        // The GPU sample must follow the same rule as the core, so each case runs through both
        // types.
        GPUSample gpu{0,
                      Reading<double>::of(0),
                      GPUUsageSource::busyTime,
                      c.mhz,
                      c.max,
                      Reading<std::uint64_t>::of(0),
                      Reading<Temperature>::unavailable("x")};
        EXPECT_EQ(gpu.frequencyFraction(), c.fraction);
    }
}

TEST(GPUUsageRule, PicksTheBestSourceTheReadingsAllow) {
    using O = std::optional<double>;
    struct Case {
        O busy, mhz, maxMHz, driver;
        std::optional<GPUUsage> result;
    };
    const auto cw = GPUUsageSource::clockWeighted;
    const auto bt = GPUUsageSource::busyTime;
    const auto dr = GPUUsageSource::driver;
    // Busy time weighted by clock comes first: 0.5 x 600 / 1200 = 0.25. The clamp applies to the
    // product, so 0.9 x 2000 / 1200 = 1.5 becomes 1; clamping the clock ratio first would give
    // 0.9. An idle GPU needs no frequency, as zero busy time stays zero at any clock, but it still
    // needs a maximum. Without a usable clock the plain busy time counts, and the driver's figure
    // is used only when busy time is absent.
    for (const Case& c : {
             Case{0.5, 600.0, 1200.0, {}, GPUUsage{0.25, cw}},
             Case{0.0, 600.0, 1200.0, {}, GPUUsage{0, cw}},
             Case{0.0, {}, 1200.0, {}, GPUUsage{0, cw}},
             Case{0.0, notANumber, 1200.0, 0.9, GPUUsage{0, cw}},
             Case{0.5, {}, 1200.0, {}, GPUUsage{0.5, bt}},
             Case{0.5, 0.0, 1200.0, {}, GPUUsage{0.5, bt}},
             Case{0.5, 600.0, {}, {}, GPUUsage{0.5, bt}},
             Case{0.5, 600.0, 0.0, {}, GPUUsage{0.5, bt}},
             Case{0.9, 2000.0, 1200.0, {}, GPUUsage{1, cw}},
             Case{notANumber, 600.0, 1200.0, {}, GPUUsage{0, cw}},
             Case{notANumber, {}, {}, {}, GPUUsage{0, bt}},
             Case{1.5, {}, {}, 0.2, GPUUsage{1, bt}},
             Case{{}, {}, {}, 1.7, GPUUsage{1, dr}},
             Case{{}, 600.0, 1200.0, -0.2, GPUUsage{0, dr}},
             Case{{}, {}, {}, notANumber, GPUUsage{0, dr}},
             Case{{}, {}, {}, {}, std::nullopt},
             Case{{}, 600.0, 1200.0, {}, std::nullopt},
         }) {
        auto got = GPUSample::derivedUsage(c.busy, c.mhz, c.maxMHz, c.driver);
        // Stops the test on a mismatch, so c.result is known to hold a value where it is read
        // below.
        ASSERT_EQ(got.has_value(), c.result.has_value());
        if (got) {
            EXPECT_DOUBLE_EQ(got->usage, c.result->usage);
            EXPECT_EQ(got->source, c.result->source);
        }
    }
}

TEST(MemorySampleFractions, SharesOfTotalAndSwapAgainstAtLeastFourGiB) {
    struct Case {
        std::uint64_t total, used, compressed, swapUsed, swapTotal;
        double usedF, compressedF, appF, swapF;
    };
    // The app share is used minus compressed, floored at zero: in the second case 4 - 6 GiB would
    // wrap around in unsigned arithmetic. Swap is measured against its total or 4 GiB, whichever
    // is larger: 1 of 2 GiB gives 0.25, 6 of 8 gives 0.75, and 5 of 4 is capped at 1. A total of
    // zero makes the shares zero instead of dividing by it.
    for (const Case& c : {
             Case{16 * GiB, 8 * GiB, 2 * GiB, 1 * GiB, 2 * GiB, 0.5, 0.125, 0.375, 0.25},
             Case{16 * GiB, 4 * GiB, 6 * GiB, 6 * GiB, 8 * GiB, 0.25, 0.375, 0, 0.75},
             Case{8 * GiB, 8 * GiB, 0, 5 * GiB, 4 * GiB, 1, 0, 1, 1},
             Case{8 * GiB, 2 * GiB, 0, 1 * GiB, 0, 0.25, 0, 0.25, 0.25},
             Case{0, 2 * GiB, 1 * GiB, 0, 0, 0, 0, 0, 0},
         }) {
        MemorySample m{c.total,    c.used,      c.compressed,
                       c.swapUsed, c.swapTotal, Reading<PressureLevel>::of(PressureLevel::normal)};
        EXPECT_DOUBLE_EQ(m.usedFraction(), c.usedF);
        EXPECT_DOUBLE_EQ(m.compressedFraction(), c.compressedF);
        EXPECT_DOUBLE_EQ(m.appFraction(), c.appF);
        EXPECT_DOUBLE_EQ(m.swapFraction(), c.swapF);
    }
}

TEST(Enumerations, RawValuesRoundTripAndUnknownsGiveNothing) {
    EXPECT_EQ(fromRawValue<PressureLevel>(1), PressureLevel::normal);
    EXPECT_EQ(fromRawValue<PressureLevel>(2), PressureLevel::warning);
    EXPECT_EQ(fromRawValue<PressureLevel>(4), PressureLevel::critical);
    // The pressure values are 1, 2 and 4, so 3 is a gap inside the range and a mere range check
    // would let it through.
    for (int raw : {0, 3, 5, -1}) {
        EXPECT_EQ(fromRawValue<PressureLevel>(raw), std::nullopt) << raw;
    }
    EXPECT_EQ(rawValue(PressureLevel::critical), 4);

    // This raw text differs from the enumerator's name, which is why "superCore" is not accepted
    // on the way back.
    EXPECT_EQ(rawValue(CoreTier::superCore), "super");
    EXPECT_EQ(fromRawValue<CoreTier>("superCore"), std::nullopt);
    EXPECT_EQ(fromRawValue<TemperatureSource>("chipDie"), TemperatureSource::chipDie);
    EXPECT_EQ(fromRawValue<GPUUsageSource>("BusyTime"), std::nullopt);
    EXPECT_EQ(fromRawValue<MachineKind>("iMac"), MachineKind::iMac);
    EXPECT_EQ(fromRawValue<ModuleID>("Processes"), std::nullopt);

    std::vector<std::string> letters;
    for (CoreTier tier : allCases<CoreTier>()) {
        letters.emplace_back(letter(tier));
    }
    EXPECT_EQ(letters, (std::vector<std::string>{"S", "P", "E", "C"}));
}

TEST(ModuleIDOrder, SixModulesOfWhichTheFirstFourStack) {
    std::vector<std::string> texts;
    for (ModuleID module : allCases<ModuleID>()) {
        texts.emplace_back(rawValue(module));
        // The text is appended before this check, so size() is the module's position counted from
        // 1: network is third and stacks, gpu is fifth and does not.
        EXPECT_EQ(isStacked(module), texts.size() <= 4) << texts.back();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"cpu", "memory", "network", "processes", "gpu", "power"}));
}
