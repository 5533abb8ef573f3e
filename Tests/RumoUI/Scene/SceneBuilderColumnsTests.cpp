// The column layouts: margins, gaps, the extra width's shares, the CPU module taking the extra height or
// balancing the columns, and the middle column's bottom line. Numbers are the fake measurer's at scale 1
// (BuilderFixture.h): a CPU module alone is 152 wide and 28 + 44 high; memory with detail 179 × 51;
// network 167 × 20; a process column 197.5 wide (417 in the wide form).
#include "RumoUI/Scene/BuilderFixture.h"

namespace rumo::testing {
namespace {

using M = ModuleID;

class SceneBuilderColumnsTest : public BuilderTest {
protected:
    static LayoutCandidate candidate(Tier tier, int columns, int processes, bool memoryList = false) {
        return LayoutCandidate{tier, columns, processes, std::nullopt, memoryList};
    }
};

TEST_F(SceneBuilderColumnsTest, OneColumnGivesTheWholeExtraHeightToTheCPUModule) {
    const SceneBuilder builder = makeBuilder(std::nullopt, {M::cpu});
    const LayoutCandidate one = candidate(Tier::full, 1, 0);

    const Scene natural = builder.build(one, 0, 0);
    EXPECT_EQ(natural.size, (ui::Size{15 + 152 + 15, 13 + 72 + 13}));
    ASSERT_TRUE(natural.bars.has_value());
    EXPECT_EQ(natural.bars->rect, (Rect{15, 13 + 28, 152, 44}));

    const Scene taller = builder.build(one, 30, 40);
    EXPECT_EQ(taller.size, (ui::Size{212, 138}));
    EXPECT_EQ(taller.bars->rect, (Rect{15, 41, 182, 84}));

    // Without a CPU module nothing can take extra height.
    const SceneBuilder network = makeBuilder(std::nullopt, {M::network});
    EXPECT_EQ(network.build(one, 0, 40).size, (ui::Size{15 + 167 + 15, 46}));
}

TEST_F(SceneBuilderColumnsTest, TheMemoryListGivesTheProcessColumnTwoThirdsOfTheExtraWidth) {
    const SceneBuilder builder = makeBuilder(Snapshot::sample(8, 4, 24), {M::cpu, M::memory, M::processes});
    const LayoutCandidate list = candidate(Tier::full, 2, 7, true);
    const Scene natural = builder.build(list, 0, 0);
    const Scene wider = builder.build(list, 30, 0);

    // [cpu, memory] is as wide as the memory module; [processes] is the wide form.
    EXPECT_EQ(natural.size.width, 15 + 179 + 22 + 417 + 15);
    EXPECT_EQ(wider.size.width, natural.size.width + 30);
    EXPECT_EQ(wider.bars->rect.width, natural.bars->rect.width + 10);
    ASSERT_TRUE(natural.processes.has_value() && wider.processes.has_value());
    const Rect processes = natural.processes->rect;
    const Rect widerProcesses = wider.processes->rect;
    // The rows start under the 28 of the sort toggles.
    EXPECT_EQ(processes, (Rect{15 + 179 + 22, 13 + 28, 417, 20 + 28 * 6}));
    EXPECT_EQ(widerProcesses.x, processes.x + 10);
    EXPECT_EQ(widerProcesses.width, processes.width + 20);
}

TEST_F(SceneBuilderColumnsTest, TheMemoryListWithProcessesAloneIsOneColumnTakingAllTheExtraWidth) {
    // Fewer than two stacked entries: the plain split, one column, whose share is the whole extra width.
    const SceneBuilder builder = makeBuilder(Snapshot::sample(8, 4, 24), {M::processes});
    const LayoutCandidate list = candidate(Tier::full, 2, 7, true);
    EXPECT_EQ(SceneBuilder::stretchLimit(list, builder.modules).width, 140);

    const Scene natural = builder.build(list, 0, 0);
    EXPECT_EQ(natural.size, (ui::Size{15 + 417 + 15, 13 + 216 + 13}));
    const Scene wider = builder.build(list, 30, 0);
    EXPECT_EQ(wider.size.width, natural.size.width + 30);
    ASSERT_TRUE(wider.processes.has_value());
    EXPECT_EQ(wider.processes->rect, (Rect{15, 13 + 28, 447, 216 - 28}));
    EXPECT_EQ(builder.build(list, 500, 0).size.width, natural.size.width + 140);
}

TEST_F(SceneBuilderColumnsTest, ACPUModuleAloneInItsColumnSpansTheTallestColumn) {
    const std::vector<M> modules{M::cpu, M::memory, M::network};
    const SceneBuilder builder = makeBuilder(std::nullopt, modules);

    // [cpu] | [memory, network]: the second column is 51 + 15 + 20 = 86 high, the CPU module grows to it.
    const Scene full = builder.build(candidate(Tier::full, 2, 0), 0, 0);
    EXPECT_EQ(full.size, (ui::Size{15 + 152 + 22 + 179 + 15, 13 + 86 + 13}));
    EXPECT_EQ(full.bars->rect, (Rect{15, 41, 152, 86 - 28}));
    using Glyphs = ui::Glyph::Kind;
    EXPECT_EQ(badgesOf(full, Glyphs::memory), (std::vector<Point>{{189, 13}}));
    // The network module is as wide as the column: its upload figure stands in the 80 of the side column.
    EXPECT_EQ(badgesOf(full, Glyphs::download), (std::vector<Point>{{189, 79}}));
    EXPECT_EQ(badgesOf(full, Glyphs::upload), (std::vector<Point>{{189 + 179 - 80, 79}}));

    // With numbers the CPU column is the tallest (28 + 84 + 22) and keeps its height.
    const Scene detailed = builder.build(candidate(Tier::detailed, 2, 0), 0, 0);
    EXPECT_EQ(detailed.size, (ui::Size{15 + 354 + 22 + 179 + 15, 13 + 134 + 13}));
    EXPECT_EQ(detailed.bars->rect.height, 84);
    // Two columns take no extra height.
    EXPECT_EQ(builder.build(candidate(Tier::detailed, 2, 0), 0, 40).size, detailed.size);
}

TEST_F(SceneBuilderColumnsTest, ACPUModuleInALowerColumnTakesUpTheDifference) {
    // [cpu, memory] | [processes]: the process column (28 + 20 + 28 × 8 = 272) is taller than
    // 72 + 15 + 51 = 138, so the CPU module grows by 134.
    const SceneBuilder builder = makeBuilder(std::nullopt, {M::cpu, M::memory, M::processes});
    const Scene scene = builder.build(candidate(Tier::full, 2, 9, true), 0, 0);
    EXPECT_EQ(scene.size.height, 13 + 272 + 13);
    EXPECT_EQ(scene.bars->rect.height, 44 + 134);
    EXPECT_EQ(badgesOf(scene, ui::Glyph::Kind::memory), (std::vector<Point>{{15, 13 + 72 + 134 + 15}}));
}

TEST_F(SceneBuilderColumnsTest, TheMiddleColumnEndsOnTheTallestColumnsBottomLine) {
    // [cpu] | [memory, network] | [processes]: the CPU column (134) is the tallest; the network module
    // moves down from 13 + 51 + 15 to end at 13 + 134.
    const SceneBuilder builder = makeBuilder(std::nullopt, {M::cpu, M::memory, M::network, M::processes});
    const Scene scene = builder.build(candidate(Tier::detailed, 3, 5), 0, 0);
    const double middle = 15 + 354 + 22;
    EXPECT_EQ(badgesOf(scene, ui::Glyph::Kind::memory), (std::vector<Point>{{middle, 13}}));
    EXPECT_EQ(badgesOf(scene, ui::Glyph::Kind::download), (std::vector<Point>{{middle, 127}}));
    const double right = middle + 179 + 22;
    // Without a list the process module is one hover region over its rows, the scene's last.
    EXPECT_EQ(scene.hovers.back().rect, (Rect{right, 13, 197.5, 132}));
    EXPECT_EQ(scene.size, (ui::Size{std::ceil(right + 197.5 + 15), 13 + 134 + 13}));
}

TEST_F(SceneBuilderColumnsTest, TheDetailBlockFollowsTheNetworkModuleAt8) {
    // The detail block of the GPU alone is one pair of rows, 20 high.
    const Scene afterNetwork =
        makeBuilder(std::nullopt, {M::cpu, M::network, M::gpu}).build(candidate(Tier::full, 1, 0), 0, 0);
    const double cpuHeight = afterNetwork.bars->rect.maxY() - 13;
    // Its first row is the GPU memory, with the memory glyph.
    EXPECT_EQ(badgesOf(afterNetwork, ui::Glyph::Kind::memory),
              (std::vector<Point>{{15, 13 + cpuHeight + 15 + 20 + 8}}));
    EXPECT_EQ(afterNetwork.size.height, 13 + cpuHeight + 15 + 20 + 8 + 20 + 13);

    const Scene afterCpu =
        makeBuilder(std::nullopt, {M::network, M::cpu, M::gpu}).build(candidate(Tier::full, 1, 0), 0, 0);
    EXPECT_EQ(badgesOf(afterCpu, ui::Glyph::Kind::memory),
              (std::vector<Point>{{15, 13 + 20 + 15 + cpuHeight + 15}}));
}

} // namespace
} // namespace rumo::testing
