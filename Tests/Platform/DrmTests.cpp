/*
 * Checks how GPU figures are taken from sysfs text, using folder trees that stand in for the root
 * of the file system. A card is found first, and its levels, clock, load and memory are read from
 * the tree. GpuActivity and GpuEnergy are then built on such a card and on the tree's clock, which
 * the tests move by hand. Both report relative to a starting point, so the tests create them
 * before changing files or time.
 */
#include "Platform/Drm/DrmCard.h"
#include "Platform/Drm/GpuActivity.h"
#include "Platform/Drm/GpuEnergy.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>

using namespace rumo::sys;
using rumo::testing::FixtureTree;

TEST(DrmLevels, DpmTextGivesLevelsAndTheCurrentOne) {
    struct Case {
        const char* text;
        std::vector<std::uint32_t> mhz;
        std::optional<std::uint32_t> current;
    };
    // The last text fails in a different way on each line: no colon, nothing before the colon, a
    // letter as index, and a number without its unit. In the second text the star sits on the
    // sleep state, so there is no current level either.
    const Case cases[] = {
        {"0: 500Mhz\n1: 1200Mhz *\n2: 2100Mhz\n", {500, 1200, 2100}, 1200},
        {"S: 19Mhz *\n0: 600Mhz\n1: 2400Mhz\n", {600, 2400}, std::nullopt}, // the sleep state is no level
        {"0: 800MHz\n1: 1000Mhz *", {800, 1000}, 1000},                     // no final newline
        {"garbage\n: 5Mhz\nx: 7Mhz\n0: 9\n", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto levels = parseDpmLevels(c.text);
        EXPECT_EQ(levels.mhz, c.mhz) << c.text;
        EXPECT_EQ(levels.current, c.current) << c.text;
    }
}

TEST(DrmLevels, RangesStepBy50AndAlwaysEndAtTheTop) {
    // The steps give 300, 350 and 400. The next would be 450, past the top, so 420 itself closes
    // the list.
    EXPECT_EQ(rangeLevels(300, 420), (std::vector<std::uint32_t>{300, 350, 400, 420}));
    EXPECT_EQ(rangeLevels(300, 300), (std::vector<std::uint32_t>{300}));
    // A low end of zero or one above the high end yields an empty list, not an error.
    EXPECT_TRUE(rangeLevels(0, 300).empty());
    EXPECT_TRUE(rangeLevels(500, 300).empty());
    // Steps of 50 from 100 to 9000 would make 179 entries. The list is held to maxClockLevels, yet
    // its last entry must still be the top clock.
    auto wide = rangeLevels(100, 9000);
    EXPECT_EQ(wide.size(), maxClockLevels);
    EXPECT_EQ(wide.back(), 9000u);
}

TEST(DrmCard, AmdgpuCardSkipsConnectorsAndReadsItsFigures) {
    FixtureTree tree("gpu/amdgpu");
    auto card = DrmCard::first(tree.root());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name(), "card0");
    EXPECT_EQ(card->driver(), DrmDriver::amdgpu);
    EXPECT_EQ(card->clockLevelsMHz(), (std::vector<std::uint32_t>{500, 1200, 2100}));
    EXPECT_EQ(card->currentMHz(), 1200);
    EXPECT_EQ(card->busyPercent(), 37);
    // This card offers a busy percentage and no idle counter; the Intel card below is the reverse.
    // An empty optional tells callers which of the two they have.
    EXPECT_FALSE(card->idleMilliseconds());
    // The sum of two amounts in bytes, 100 MiB and 512 MiB.
    EXPECT_EQ(card->memoryInUse(), 104857600.0 + 536870912.0);
    EXPECT_EQ(card->hwmonPaths(), (std::vector<std::string>{"sys/class/drm/card0/device/hwmon/hwmon2"}));

    // Without the marked line the hwmon clock (Hz) is the current one.
    tree.write("sys/class/drm/card0/device/pp_dpm_sclk", "0: 500Mhz\n1: 2100Mhz\n");
    // The card was found before the file was rewritten, so the clock is read anew on each call.
    // 1200 is no longer among the listed levels, which shows that it comes from elsewhere.
    EXPECT_EQ(card->currentMHz(), 1200);
}

TEST(DrmCard, IntelRangeAndTheRequestedClockWhileAsleep) {
    FixtureTree tree("gpu/intel-igpu");
    auto card = DrmCard::first(tree.root());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->driver(), DrmDriver::i915);
    auto levels = card->clockLevelsMHz();
    // From 300 to 1100 in steps of 50 is 800 / 50 + 1 = 17 levels.
    ASSERT_EQ(levels.size(), 17u);
    EXPECT_EQ(levels.front(), 300u);
    EXPECT_EQ(levels.back(), 1100u);
    EXPECT_EQ(card->currentMHz(), 700) << "gt_act_freq_mhz reads 0 in rc6";
    tree.write("sys/class/drm/card0/gt_act_freq_mhz", "950\n");
    // Once the actual frequency is not zero it takes precedence over the requested 700.
    EXPECT_EQ(card->currentMHz(), 950);
    EXPECT_EQ(card->idleMilliseconds(), 100000);
    EXPECT_FALSE(card->memoryInUse());
    EXPECT_FALSE(card->busyPercent());
}

TEST(DrmCard, XeReadsItsGtFrequencyFolder) {
    FixtureTree tree;
    tree.write("sys/class/drm/card1/device/uevent", "DRIVER=xe\n");
    tree.write("sys/class/drm/card1/device/tile0/gt0/freq0/rpn_freq", "400\n");
    tree.write("sys/class/drm/card1/device/tile0/gt0/freq0/rp0_freq", "500\n");
    tree.write("sys/class/drm/card1/device/tile0/gt0/freq0/act_freq", "450\n");
    tree.write("sys/class/drm/card1/device/tile0/gt0/gtidle/idle_residency_ms", "20\n");
    // An unsupported card before it is passed over.
    tree.write("sys/class/drm/card0/device/uevent", "DRIVER=simpledrm\n");
    auto card = DrmCard::first(tree.root());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name(), "card1");
    // The xe folder gives only the two ends, 400 and 500; the 450 between them comes from the step
    // of 50, not from act_freq.
    EXPECT_EQ(card->clockLevelsMHz(), (std::vector<std::uint32_t>{400, 450, 500}));
    EXPECT_EQ(card->currentMHz(), 450);
    EXPECT_EQ(card->idleMilliseconds(), 20);
}

TEST(DrmCard, LevelsStayWithinWhatAFrequencyTableHolds) {
    struct Case {
        const char* driver;
        std::vector<std::pair<const char*, const char*>> files;
        std::vector<std::uint32_t> mhz;
    };
    // Out-of-range entries are dropped one by one from an amdgpu table: 25 and 4294967 vanish
    // while their neighbours stay. For a range, a low end of 50 leaves a list that starts at 100,
    // and a negative or huge top leaves no levels at all. The card itself is still found in each
    // case.
    const Case cases[] = {
        {"amdgpu", {{"device/pp_dpm_sclk", "0: 500Mhz\n1: 25Mhz *\n2: 2400Mhz\n"}}, {500, 2400}},
        {"amdgpu", {{"device/pp_dpm_sclk", "0: 500Mhz\n1: 4294967Mhz\n"}}, {500}},
        {"i915", {{"gt_RPn_freq_mhz", "50\n"}, {"gt_RP0_freq_mhz", "200\n"}}, {100, 150, 200}},
        {"i915", {{"gt_RPn_freq_mhz", "300\n"}, {"gt_RP0_freq_mhz", "-1\n"}}, {}},
        {"xe",
         {{"device/tile0/gt0/freq0/rpn_freq", "300\n"}, {"device/tile0/gt0/freq0/rp0_freq", "99999999999\n"}},
         {}},
    };
    for (const auto& c : cases) {
        FixtureTree tree;
        tree.write("sys/class/drm/card0/device/uevent", std::string("DRIVER=") + c.driver + "\n");
        for (const auto& [file, text] : c.files) {
            tree.write(std::string("sys/class/drm/card0/") + file, text);
        }
        auto card = DrmCard::first(tree.root());
        ASSERT_TRUE(card);
        EXPECT_EQ(card->clockLevelsMHz(), c.mhz) << c.driver << " " << c.files[0].second;
    }
}

TEST(DrmCard, NoSupportedCardIsNone) {
    FixtureTree tree;
    // The tree is empty here, so a missing drm folder has to give no card, just as an unsupported
    // driver does below.
    EXPECT_FALSE(DrmCard::first(tree.root()));
    tree.write("sys/class/drm/card0/device/uevent", "DRIVER=nvidia\n");
    EXPECT_FALSE(DrmCard::first(tree.root()));
}

TEST(GpuActivity, IdleCounterSplitsTheInterval) {
    FixtureTree tree("gpu/intel-igpu");
    // Building the object takes the first reading of counter and clock, so the advance below has
    // an interval of zero and returns nothing.
    GpuActivity activity(*DrmCard::first(tree.root()), tree.clock);
    EXPECT_FALSE(activity.advance()) << "no time passed";
    tree.advanceSeconds(2);
    tree.write("sys/class/drm/card0/power/rc6_residency_ms", "101500\n");
    // The split is active time, then idle time, in nanoseconds. The counter went from 100000 to
    // 101500 ms, so 1.5 s of the 2 s were idle and 0.5 s remain as active.
    EXPECT_EQ(activity.advance(), (ActivitySplit{0.5e9, 1.5e9}));
    // A counter that jumps past the interval cannot be idler than the interval.
    tree.advanceSeconds(1);
    tree.write("sys/class/drm/card0/power/rc6_residency_ms", "999999\n");
    // The counter rose by 898499 ms in one second. Idle time is cut to that second, which keeps
    // the active share from going negative.
    EXPECT_EQ(activity.advance(), (ActivitySplit{0, 1e9}));
}

TEST(GpuActivity, BusyPercentCoversTheInterval) {
    FixtureTree tree("gpu/amdgpu");
    GpuActivity activity(*DrmCard::first(tree.root()), tree.clock);
    tree.advanceSeconds(1);
    // 37 percent of one second is 0.37e9 ns active, and the rest is idle.
    EXPECT_EQ(activity.advance(), (ActivitySplit{0.37e9, 0.63e9}));
}

TEST(GpuEnergy, PowerIsIntegratedOverTheClock) {
    FixtureTree tree("gpu/amdgpu");
    auto energy = GpuEnergy::find(tree.root(), tree.clock, *DrmCard::first(tree.root()));
    ASSERT_TRUE(energy);
    // Energy counts from the moment of find, so nothing has accumulated until the clock moves.
    EXPECT_EQ(energy->microjoules(), 0);
    tree.advanceSeconds(2);
    EXPECT_EQ(energy->microjoules(), 70e6) << "35 W for 2 s";
}

TEST(GpuEnergy, HwmonCounterWinsAndUncoreIsTheIntelFallback) {
    FixtureTree amd("gpu/amdgpu");
    amd.write("sys/class/drm/card0/device/hwmon/hwmon2/energy1_input", "5000\n");
    auto counter = GpuEnergy::find(amd.root(), amd.clock, *DrmCard::first(amd.root()));
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->microjoules(), 0);
    amd.write("sys/class/drm/card0/device/hwmon/hwmon2/energy1_input", "9000\n");
    // The counter's first value, 5000, is the baseline, hence 9000 - 5000. The clock never moved,
    // so integrating power could not have given this result.
    EXPECT_EQ(counter->microjoules(), 4000);

    FixtureTree intel("gpu/intel-igpu");
    auto uncore = GpuEnergy::find(intel.root(), intel.clock, *DrmCard::first(intel.root()));
    ASSERT_TRUE(uncore);
    EXPECT_EQ(uncore->microjoules(), 0);
    // The uncore zone lives under powercap. Without it the Intel card has no energy source left,
    // and find reports that instead of returning a meter stuck at zero.
    intel.remove("sys/class/powercap");
    EXPECT_FALSE(GpuEnergy::find(intel.root(), intel.clock, *DrmCard::first(intel.root())));
}
