/*
 * Checks how a ladder of layout candidates is built, how one is chosen for a given area, and how
 * the choice is stored as JSON. The ladder tests turn candidates into short texts and compare the
 * lists in order, since order is preference. The choice tests feed made-up sizes through Sizes,
 * whose measure and stretch callbacks look candidates up by the same texts. The coding tests then
 * require that a written choice reads back unchanged and that damaged JSON throws.
 */
#include "RumoCore/Config/Config.h"
#include "RumoCore/LayoutLadder/LayoutLadder.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <unordered_set>

namespace rumo {
namespace {

using nlohmann::json;

// Builds the text that names a candidate in this file, and also the key into the maps of Sizes.
// The two name arrays are indexed by raw value, so their order must follow the enumerators. Parts
// that do not apply are left out: tier detailed with 2 columns, a memory list and 24 processes
// gives "detailed 2 list 24", while a micro layout without processes is just "micro 1".
std::string describe(const LayoutCandidate& c) {
    static const char* tiers[] = {"detailed", "full", "compact", "corner", "strip", "micro"};
    static const char* styles[] = {"rich", "plain", "vertical"};
    std::string text = std::string(tiers[rawValue(c.tier)]) + " " + std::to_string(c.columns);
    if (c.memoryList) {
        text += " list";
    }
    if (c.processCount > 0) {
        text += " " + std::to_string(c.processCount);
    }
    if (c.strip) {
        text += std::string(" ") + styles[rawValue(*c.strip)];
    }
    return text;
}

std::vector<std::string> describe(const std::vector<LayoutCandidate>& ladder) {
    std::vector<std::string> texts;
    for (const auto& c : ladder) {
        texts.push_back(describe(c));
    }
    return texts;
}

// The 11 candidates without process rows. They close the ladder when processes are shown and make
// up the whole of it when they are not.
const std::vector<std::string> processFree = {"detailed 1",    "detailed 2",       "full 1",   "full 2",
                                              "compact 1",     "compact 2",        "corner 1", "strip 1 rich",
                                              "strip 1 plain", "strip 1 vertical", "micro 1"};

// The first list is taken by value, so appending to it leaves the caller's list as it was.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The total of 53 comes from 20 candidates in each of the detailed and full tiers (5 counts with 3
// forms, then 5 more), 2 compact ones with three rows, and the 11 without processes.
TEST(LayoutLadder, FullLadderIsInPreferenceOrder) {
    std::vector<std::string> processTiers;
    for (const char* tier : {"detailed", "full"}) {
        const std::string t = tier;
        // For seven rows and more, the two-column form with the memory list comes before the plain
        // one-column and two-column forms, and a higher count comes before a lower one.
        for (int count : {24, 16, 12, 9, 7}) {
            const std::string n = std::to_string(count);
            processTiers.insert(processTiers.end(), {t + " 2 list " + n, t + " 1 " + n, t + " 2 " + n});
        }
        // Five and three rows have no form with a memory list, and three columns appear here just
        // with five rows.
        processTiers.insert(processTiers.end(), {t + " 1 5", t + " 2 5", t + " 3 5", t + " 1 3", t + " 2 3"});
    }
    const auto expected = plus(plus(processTiers, {"compact 1 3", "compact 2 3"}), processFree);
    const auto ladder = LayoutLadder::candidates(24, true);
    EXPECT_EQ(describe(ladder), expected);
    EXPECT_EQ(ladder.size(), 53u);
    // Hashing tells every candidate apart.
    EXPECT_EQ(std::unordered_set<LayoutCandidate>(ladder.begin(), ladder.end()).size(), 53u);
}

TEST(LayoutLadder, RowCountsFollowTheLimit) {
    struct Case {
        std::int64_t max;
        bool shows;
        std::vector<int> counts;
        std::size_t candidates;
    };
    // Counts above the limit drop out: 10 leaves 9, 7, 5 and 3, hence (2x3 + 5) x 2 + 2 + 11 = 35
    // candidates. The result never falls below three rows while processes are shown, so even 2 and
    // -7 give {3}. A limit above 24 adds nothing.
    const Case cases[] = {
        {24, true, {24, 16, 12, 9, 7, 5, 3}, 53},
        {100, true, {24, 16, 12, 9, 7, 5, 3}, 53},
        {10, true, {9, 7, 5, 3}, 35},
        {5, true, {5, 3}, 23},
        {4, true, {3}, 20},
        {3, true, {3}, 20},
        {2, true, {3}, 20},
        {-7, true, {3}, 20},
        {24, false, {}, 11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayoutLadder::processCounts(c.max, c.shows), c.counts) << c.max;
        EXPECT_EQ(LayoutLadder::candidates(c.max, c.shows).size(), c.candidates) << c.max;
    }
    // With only three rows, three columns come with three rows, also in the compact tier.
    EXPECT_EQ(describe(LayoutLadder::candidates(3, true)),
              plus({"detailed 1 3", "detailed 2 3", "detailed 3 3", "full 1 3", "full 2 3", "full 3 3",
                    "compact 1 3", "compact 2 3", "compact 3 3"},
                   processFree));
    EXPECT_EQ(describe(LayoutLadder::candidates(24, false)), processFree);
}

// The overload taking a Config must derive both arguments from it: the limit from maxProcesses and
// the visibility from the modules. With just cpu and memory listed, the ladder is the one without
// processes, whatever the limit.
TEST(LayoutLadder, CandidatesFollowTheSettings) {
    Config config;
    config.maxProcesses = 10;
    EXPECT_EQ(LayoutLadder::candidates(config), LayoutLadder::candidates(10, true));
    config.modules = {ModuleID::cpu, ModuleID::memory};
    EXPECT_EQ(LayoutLadder::candidates(config), LayoutLadder::candidates(10, false));
}

// Sizes per candidate, given by a test; anything not listed is too big to fit anywhere.
struct Sizes {
    std::map<std::string, Extent> natural;
    std::map<std::string, Extent> limits;
    // Records each candidate the stretch callback is asked about, in call order. It is mutable
    // because stretch() and choose() are const.
    mutable std::vector<std::string> stretched;

    // The callback holds a pointer to this object, so the Sizes must outlive it. A candidate
    // missing from the map measures a million points each way, which keeps it out of the finite
    // areas used here.
    LayoutLadder::Measure measure() const {
        return [this](const LayoutCandidate& c) {
            auto it = natural.find(describe(c));
            return it == natural.end() ? Extent{1e6, 1e6} : it->second;
        };
    }
    // A candidate without a listed limit may not be stretched at all.
    LayoutLadder::Measure stretch() const {
        return [this](const LayoutCandidate& c) {
            stretched.push_back(describe(c));
            auto it = limits.find(describe(c));
            return it == limits.end() ? Extent{0, 0} : it->second;
        };
    }
    // The limit of 24 with processes shown gives the full ladder, so a test can name any of its 53
    // candidates.
    LayoutChoice choose(Extent available) const {
        return LayoutLadder::choose(available, 24, true, measure(), stretch());
    }
};

// Micro at scale 0.45 without extra room, the answer when no candidate qualifies.
const LayoutChoice fallback{{Tier::micro, 1, 0}, 0.45, 0, 0};

TEST(LayoutLadder, ChoosesTheFallbackWhenNothingFits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Sizes sizes;
    // Each entry is unusable in its own way. Micro would need a scale of 1/40 to enter the 1x1
    // area, the strip has zero width, and the corner has a width that is not a number. The other
    // areas are themselves empty, negative or not a number in one direction.
    sizes.natural = {{"micro 1", {40, 20}}, {"strip 1 rich", {0, 20}}, {"corner 1", {nan, 10}}};
    for (Extent available :
         {Extent{1, 1}, Extent{0, 0}, Extent{nan, 500}, Extent{500, -3}, Extent{-inf, 50}, Extent{inf, 0}}) {
        EXPECT_EQ(sizes.choose(available), fallback) << available.width << "x" << available.height;
    }
    // A zero or unmeasurable size is never kept, and what is skipped is never stretched.
    EXPECT_TRUE(sizes.stretched.empty());
}

// The stretch log shows that the search goes on after an exact fit: compact 1 also fits and is
// asked too, after full 1 9, in ladder order. It covers 250x300 of 300x400, or 0.625, so the full
// layout wins.
TEST(LayoutLadder, AnExactFitIsTakenAtScaleOne) {
    Sizes sizes;
    sizes.natural = {{"full 1 9", {300, 400}}, {"compact 1", {250, 300}}};
    EXPECT_EQ(sizes.choose({300, 400}), (LayoutChoice{{Tier::full, 1, 9}, 1.0, 0, 0}));
    EXPECT_EQ(sizes.stretched, (std::vector<std::string>{"full 1 9", "compact 1"}));
}

TEST(LayoutLadder, GrowthStopsAtTheScaleCapAndTheStretchLimits) {
    Sizes sizes;
    sizes.natural = {{"detailed 2 list 24", {400, 300}}};
    // Extras are measured before scaling. In 800x600 at scale 1.3 the room is about 615x461, which
    // leaves 215x161 beyond the natural size, cut to the limits 50 and 20. In 420x300 the height
    // holds the scale at 1, and 420 - 400 leaves 20 points of width, below the limit of 50.
    sizes.limits = {{"detailed 2 list 24", {50, 20}}};
    // Room for 2x: the scale stops at 1.3 and the extras at the limits, covering
    // (1.3x450)(1.3x320)/(800x600).
    EXPECT_EQ(sizes.choose({800, 600}),
              (LayoutChoice{{Tier::detailed, 2, 24, std::nullopt, true}, 1.3, 50, 20}));
    // A height that fits exactly: no extra height, the width stretched as far as the room allows.
    EXPECT_EQ(sizes.choose({420, 300}),
              (LayoutChoice{{Tier::detailed, 2, 24, std::nullopt, true}, 1.0, 20, 0}));
}

TEST(LayoutLadder, OnlyStripAndMicroShrink) {
    Sizes sizes;
    // In 100x40 the strip at 0.8 covers 100x24 and micro at 0.8 covers 40x40, so 2400 beats 1600.
    // In 25x25 the strip would need scale 0.2, while micro needs 25/50 = 0.5.
    sizes.natural = {{"compact 2", {101, 40}}, {"strip 1 rich", {125, 30}}, {"micro 1", {50, 50}}};
    // compact needs 101 points; the strip shrinks to 0.8 and covers more than micro at the same scale.
    EXPECT_EQ(sizes.choose({100, 40}), (LayoutChoice{{Tier::strip, 1, 0, StripStyle::rich}, 0.8, 0, 0}));
    // Below 0.76 the strip is out too, and micro shrinks to 0.5.
    EXPECT_EQ(sizes.choose({25, 25}), (LayoutChoice{{Tier::micro, 1, 0}, 0.5, 0, 0}));
}

// With no stretching allowed, both layouts stay at scale 1 and compact covers the whole area. The
// full layout covers 0.91 or 0.89 of it, one on each side of the 0.9 that still lets the earlier
// candidate win.
TEST(LayoutLadder, AnEarlierLayoutWinsWithinTenPercentOfTheBest) {
    for (auto [width, winner] : {std::pair{91.0, "full 1 3"}, std::pair{89.0, "compact 1 3"}}) {
        Sizes sizes;
        sizes.natural = {{"full 1 3", {width, 100}}, {"compact 1 3", {100, 100}}};
        EXPECT_EQ(describe(sizes.choose({100, 100}).candidate), winner) << width;
    }
}

TEST(LayoutLadder, EndlessRoomKeepsTheRichestLayoutThatFits) {
    const double inf = std::numeric_limits<double>::infinity();
    Sizes sizes;
    // The height fits exactly, which fixes the scale at 1 and leaves no extra height despite the
    // limit of 40. The width has neither a bound in the room nor in its limit, so the extra width
    // is infinite.
    sizes.natural = {{"detailed 1 5", {300, 600}}};
    sizes.limits = {{"detailed 1 5", {inf, 40}}};
    // Every coverage is 0 against an endless area, so the first layout that fits wins.
    EXPECT_EQ(sizes.choose({inf, 600}), (LayoutChoice{{Tier::detailed, 1, 5}, 1.0, inf, 0}));
}

// Tiers and strip styles are stored as raw numbers, full as 1 and vertical as 2. An absent strip
// leaves its key out instead of writing null.
TEST(LayoutChoiceCoding, RoundTripsAndLeavesOutAnAbsentStrip) {
    const LayoutChoice plain{{Tier::full, 2, 9, std::nullopt, true}, 1.25, 12.5, 0};
    const json encoded = plain;
    EXPECT_EQ(encoded, json::parse(R"({"candidate":{"tier":1,"columns":2,"processCount":9,"memoryList":true},
                                      "scale":1.25,"extraWidth":12.5,"extraHeight":0.0})"));
    EXPECT_EQ(encoded.get<LayoutChoice>(), plain);

    const LayoutChoice strip{{Tier::strip, 1, 0, StripStyle::vertical}, 0.8, 0, 3};
    EXPECT_EQ(json(strip)["candidate"]["strip"], 2);
    EXPECT_EQ(json(strip).get<LayoutChoice>(), strip);
    // Whole numbers written with a decimal point are still whole numbers.
    EXPECT_EQ(
        json::parse(R"({"candidate":{"tier":4.0,"columns":1,"processCount":0,"strip":1,"memoryList":false},
                               "scale":1,"extraWidth":0,"extraHeight":0})")
            .get<LayoutChoice>(),
        (LayoutChoice{{Tier::strip, 1, 0, StripStyle::plain}, 1, 0, 0}));
}

TEST(LayoutChoiceCoding, RejectsWhatItDidNotWrite) {
    const json good = json::parse(R"({"candidate":{"tier":1,"columns":2,"processCount":9,"memoryList":true},
                                      "scale":1.25,"extraWidth":12.5,"extraHeight":0})");
    // The undamaged text must decode first; otherwise the checks below would pass for a reason
    // unrelated to the damage.
    ASSERT_NO_THROW(good.get<LayoutChoice>());
    // The valid ranges end just before these values: tiers run from 0 to 5 and strip styles from 0
    // to 2. 4294967296 is 2^32, which would turn into 0 if it were simply cut to 32 bits. A column
    // count of 2.5 is refused, although a whole number such as 4.0 is accepted.
    const std::vector<std::pair<json::json_pointer, json>> damage = {
        {json::json_pointer("/candidate/tier"), 6},
        {json::json_pointer("/candidate/tier"), -1},
        {json::json_pointer("/candidate/strip"), 3},
        {json::json_pointer("/candidate/columns"), "2"},
        {json::json_pointer("/candidate/columns"), 2.5},
        {json::json_pointer("/candidate/processCount"), 4294967296LL},
        {json::json_pointer("/candidate/memoryList"), 1},
        {json::json_pointer("/scale"), true},
        {json::json_pointer("/extraWidth"), nullptr},
        {json::json_pointer("/candidate"), json::array()},
    };
    for (const auto& [where, value] : damage) {
        json bad = good;
        // Assigning through the pointer also creates a missing key, which is how the strip case
        // gets its value, since the good text has none.
        bad[where] = value;
        EXPECT_ANY_THROW(bad.get<LayoutChoice>()) << bad.dump();
    }
    for (const char* key : {"scale", "extraWidth", "extraHeight", "candidate"}) {
        json bad = good;
        bad.erase(key);
        EXPECT_ANY_THROW(bad.get<LayoutChoice>()) << key;
    }
    // The strip key is not in this list because a candidate may lack it.
    for (const char* key : {"tier", "columns", "processCount", "memoryList"}) {
        json bad = good;
        bad["candidate"].erase(key);
        EXPECT_ANY_THROW(bad.get<LayoutChoice>()) << key;
    }
}

} // namespace
} // namespace rumo
