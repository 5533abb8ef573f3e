// The builder's entry: the module stack, the column split, the stretch limits and how build clamps the
// extras and rounds the size.
#include "RumoCore/Format/Format.h"
#include "RumoUI/Scene/BuilderFixture.h"
#include "RumoUI/Scene/PanelFonts.h"

#include <cmath>

namespace rumo::testing {
namespace {

using M = ModuleID;

// The strip style comes last here although it stands before memoryList in the aggregate, so calls
// for the other tiers can leave it out. A call that gives a style must spell out memoryList first,
// as in candidate(Tier::strip, 1, 0, false, StripStyle::vertical).
LayoutCandidate candidate(Tier tier, int columns, int processes, bool memoryList = false,
                          std::optional<StripStyle> strip = std::nullopt) {
    return LayoutCandidate{tier, columns, processes, strip, memoryList};
}

TEST(SceneBuilderStackTest, KeepsStackedModulesAndPutsTheDetailBlockAfterTheLastNonProcessEntry) {
    struct Case {
        Tier tier;
        int processes;
        std::vector<M> modules;
        std::vector<M> stack;
    };
    // In an expected stack M::gpu stands for the whole detail block, so power alone brings it in:
    // {processes, power} gives {processes, gpu}, at the end because no other entry precedes it.
    // The compact tier drops the block, and a candidate with 0 process rows drops the process list
    // even when that module is chosen.
    const std::vector<Case> cases{
        {Tier::full,
         5,
         {M::network, M::cpu, M::processes, M::gpu},
         {M::network, M::cpu, M::gpu, M::processes}},
        {Tier::compact, 5, {M::network, M::cpu, M::processes, M::gpu}, {M::network, M::cpu, M::processes}},
        {Tier::full, 0, {M::network, M::cpu, M::processes, M::gpu}, {M::network, M::cpu, M::gpu}},
        {Tier::compact, 0, {M::network, M::cpu, M::processes, M::gpu}, {M::network, M::cpu}},
        {Tier::full, 5, {M::processes, M::power}, {M::processes, M::gpu}},
        {Tier::full, 5, {M::gpu}, {M::gpu}},
        {Tier::full, 5, {}, {}},
        {Tier::detailed, 3, {M::power, M::cpu, M::memory}, {M::cpu, M::memory, M::gpu}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneBuilder::stack(candidate(c.tier, 1, c.processes), c.modules), c.stack)
            << "tier " << rawValue(c.tier) << ", " << c.processes << " rows, " << c.modules.size()
            << " modules";
    }
}

TEST(SceneBuilderSplitTest, GivesFirstMiddleAndLastColumns) {
    const std::vector<M> five{M::cpu, M::memory, M::network, M::gpu, M::processes};
    using Plan = std::vector<std::vector<M>>;
    EXPECT_EQ(SceneBuilder::split(five, 1), Plan{five});
    EXPECT_EQ(SceneBuilder::split(five, 0), Plan{five});
    // Two columns keep the first entry alone and put the rest in the second; three also set the
    // last entry apart. The outer parentheses keep the commas inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(SceneBuilder::split(five, 2), (Plan{{M::cpu}, {M::memory, M::network, M::gpu, M::processes}}));
    const Plan three{{M::cpu}, {M::memory, M::network, M::gpu}, {M::processes}};
    EXPECT_EQ(SceneBuilder::split(five, 3), three);
    // Three is the most columns a plan has: a request for four gives the three-column plan, just
    // as a request for zero gives the one-column plan.
    EXPECT_EQ(SceneBuilder::split(five, 4), three);
    // Fewer entries than columns: one column.
    EXPECT_EQ(SceneBuilder::split({M::cpu, M::memory}, 3), (Plan{{M::cpu, M::memory}}));
    // An empty stack still gives one column with nothing in it, not an empty plan, so code that
    // lays out columns finds at least one.
    EXPECT_EQ(SceneBuilder::split({}, 2), Plan{{}});
}

TEST(SceneBuilderStretchLimitTest, FollowsTheTierAndTheColumnPlan) {
    const std::vector<M> cpuOnly{M::cpu};
    const std::vector<M> noCpu{M::memory, M::network};
    struct Case {
        LayoutCandidate candidate;
        std::vector<M> modules;
        Extent limit;
    };
    // Limits are width, then height. Height is above zero only in cases that show the CPU, and
    // falls to zero once there are several columns. Width then grows by 70 for each column really
    // used: the last case stacks four entries in three columns, 3 * 70 = 210.
    const std::vector<Case> cases{
        {candidate(Tier::corner, 1, 0), cpuOnly, {90, 50}},
        {candidate(Tier::corner, 1, 0), noCpu, {90, 0}},
        {candidate(Tier::strip, 1, 0, false, StripStyle::vertical), cpuOnly, {0, 150}},
        {candidate(Tier::strip, 1, 0, false, StripStyle::vertical), noCpu, {0, 0}},
        {candidate(Tier::strip, 1, 0, false, StripStyle::rich), cpuOnly, {0, 0}},
        {candidate(Tier::strip, 1, 0), cpuOnly, {0, 0}},
        {candidate(Tier::micro, 1, 0), cpuOnly, {0, 0}},
        // The memory list: 70 + 70 per stacked entry, at most two.
        {candidate(Tier::full, 2, 7, true), {M::cpu, M::memory, M::processes}, {210, 0}},
        {candidate(Tier::full, 2, 7, true), {M::processes}, {140, 0}},
        // One column (also when the stack is shorter than the candidate's columns).
        {candidate(Tier::full, 1, 0), cpuOnly, {110, 150}},
        {candidate(Tier::full, 3, 0), cpuOnly, {110, 150}},
        {candidate(Tier::full, 1, 0), noCpu, {110, 0}},
        {candidate(Tier::full, 1, 0), {}, {110, 0}},
        {candidate(Tier::detailed, 2, 0), noCpu, {140, 0}},
        {candidate(Tier::detailed, 3, 5), {M::cpu, M::memory, M::network, M::processes}, {210, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneBuilder::stretchLimit(c.candidate, c.modules), c.limit)
            << "tier " << rawValue(c.candidate.tier) << ", " << c.candidate.columns << " columns";
    }
}

class SceneBuilderBuildTest : public BuilderTest {};

TEST_F(SceneBuilderBuildTest, ClampsTheExtrasToTheStretchLimitAndScalesThem) {
    // No modules: one empty column, 30s + extra wide and 26s high.
    const LayoutCandidate one = candidate(Tier::full, 1, 0);
    const SceneBuilder builder = makeBuilder(std::nullopt, {});
    EXPECT_EQ(builder.build(one, 0, 0).size, (ui::Size{30, 26}));
    EXPECT_EQ(builder.build(one, 40, 0).size, (ui::Size{70, 26}));
    EXPECT_EQ(builder.build(one, -40, 0).size, (ui::Size{30, 26}));
    // NaN must count as no extra. A bare std::clamp would hand it back, since its comparisons with
    // NaN are false, and the size would become NaN too.
    EXPECT_EQ(builder.build(one, std::nan(""), std::nan("")).size, (ui::Size{30, 26}));
    EXPECT_EQ(builder.build(one, 1000, 1000).size, (ui::Size{140, 26})); // width limit 110, no height
    // The overload for a LayoutChoice takes the extras from the choice itself: its 40 gives the
    // same 30 + 40 = 70 as the explicit call above.
    EXPECT_EQ(builder.build(LayoutChoice{one, 1, 40, 0}).size, (ui::Size{70, 26}));
}

TEST_F(SceneBuilderBuildTest, RoundsTheSizeUpToWholePoints) {
    // At 1.3: 39 + 0.26 wide, 33.8 high.
    const SceneBuilder builder = makeBuilder(std::nullopt, {}, 1.3);
    // The extra is scaled before it is added, 0.2 * 1.3 = 0.26, so the width is 39.26. Rounding to
    // the nearest point would give 39, narrower than the content; rounding up gives 40.
    EXPECT_EQ(builder.build(candidate(Tier::full, 1, 0), 0.2, 0).size, (ui::Size{40, 34}));
}

TEST(PanelFontsTest, SizesStepInTenthsWithHalvesAwayFromZero) {
    struct Case {
        double base;
        double scale;
        double size;
    };
    // 7.65, 13.65 and 11.05 tenths-halves go up, where rounding half to even would go down.
    const std::vector<Case> cases{
        {17, 0.76, 12.9}, {12, 0.76, 9.1}, {10.5, 0.76, 8.0}, {10, 0.76, 7.6}, {8.5, 0.76, 6.5},
        {17, 0.9, 15.3},  {12, 0.9, 10.8}, {10.5, 0.9, 9.5},  {10, 0.9, 9.0},  {8.5, 0.9, 7.7},
        {17, 1.3, 22.1},  {12, 1.3, 15.6}, {10.5, 1.3, 13.7}, {10, 1.3, 13.0}, {8.5, 1.3, 11.1},
    };
    // 10.5 at 0.9 is a tie as well: 9.45 must give 9.5, where half to even would give 9.4. The
    // comparison allows a few units in the last place, since most tenths have no exact binary
    // form.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ui::PanelFonts::size(c.base, c.scale), c.size) << c.base << " at " << c.scale;
    }
    EXPECT_EQ(ui::PanelFonts::headline(0.9), (ui::FontSpec{15.3, ui::FontSpec::semibold}));
    EXPECT_EQ(ui::PanelFonts::coreFrequency(1.3), (ui::FontSpec{11.1, ui::FontSpec::regular}));
}

TEST_F(SceneBuilderBuildTest, ModuleTextsUseTheScaledFonts) {
    // A detailed CPU module at 0.9: headline 15.3 semibold, "%" 9.5, core numbers 9.0, frequencies 7.7.
    const SceneBuilder builder = makeBuilder(Snapshot::sample(8, 4, 3), {M::cpu}, 0.9);
    const Scene scene = builder.build(candidate(Tier::detailed, 1, 0), 0, 0);
    // The headline is looked up by the text that the same formatter makes from a second, equal
    // sample, so the check holds whatever the percentage is. The pointer leads into scene.texts
    // and is good only while the scene lives.
    const ui::TextItem* figure =
        findText(scene, Format::percent(Snapshot::sample(8, 4, 3).cpu.value()->usage()));
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->font, (ui::FontSpec{15.3, ui::FontSpec::semibold}));
    std::vector<double> sizes;
    for (const ui::TextItem& item : scene.texts) {
        sizes.push_back(item.font.size);
    }
    // This asks only that some text has each size, not which one. std::find compares doubles
    // exactly, so the rounded sizes must be the very values of these literals.
    for (double size : {9.5, 9.0, 7.7}) {
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), size), sizes.end()) << size;
    }
}

} // namespace
} // namespace rumo::testing
