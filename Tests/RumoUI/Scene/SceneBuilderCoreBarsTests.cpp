// Core bars: the placement shared with the bars view, the cores shown (the sample's or placeholders), the
// bars' hover regions and the single GPU bar.
#include "RumoUI/Scene/BuilderFixture.h"
#include "RumoUI/Scene/CoreBarsGeometry.h"

namespace rumo::testing {
namespace {

using ui::CoreBarsGeometry;
using M = ModuleID;

// Neighbouring slots are compared, and each change costs a gap plus a group gap: two changes in
// the first list give 2 × (4 + 6) = 20. Distinct groups are not what is counted, since {0, 1, 0}
// has two groups but two changes: 2 × (1.5 + 2) = 7.
TEST(CoreBarsGeometryTest, SplitWidthCountsEveryGroupChange) {
    EXPECT_EQ(CoreBarsGeometry::splitWidth({0, 0, 1, 1, 2}, 4, 6), 20);
    EXPECT_EQ(CoreBarsGeometry::splitWidth({}, 4, 6), 0);
    EXPECT_EQ(CoreBarsGeometry::splitWidth({0}, 4, 6), 0);
    EXPECT_EQ(CoreBarsGeometry::splitWidth({0, 1, 0}, 1.5, 2), 7);
}

TEST(CoreBarsGeometryTest, FramesShareTheWidthAndSkipAGapAndAGroupGapAtEachSplit) {
    const auto frames = CoreBarsGeometry::frames({0, 0, 1}, 100, 4, 6);
    ASSERT_EQ(frames.size(), 3U);
    // Two ordinary gaps take 8 and the one split takes 10, so each bar gets 82 / 3 ≈ 27.33.
    const double w = (100.0 - 8 - 10) / 3;
    EXPECT_DOUBLE_EQ(frames[0].x, 0);
    EXPECT_DOUBLE_EQ(frames[1].x, w + 4);
    // Across a split the bars stand 4 + 6 + 4 = 14 apart, against 4 within a group.
    EXPECT_DOUBLE_EQ(frames[2].x, 2 * w + 4 + 4 + 6 + 4);
    EXPECT_NEAR(frames[2].x, 72.67, 0.01);
    for (const auto& frame : frames) {
        EXPECT_DOUBLE_EQ(frame.width, w);
    }
    EXPECT_DOUBLE_EQ(frames[2].x + frames[2].width, 100);

    // Narrower than its gaps: 1-pt bars that run past the area.
    const auto narrow = CoreBarsGeometry::frames({0, 0, 0}, 5, 4, 6);
    // The share would be (5 − 8) / 3, below zero, so the width is held at 1. Bars then start every
    // 1 + 4 = 5, and the last ends at 11, past the width of 5.
    EXPECT_EQ(narrow, (std::vector<CoreBarsGeometry::Frame>{{0, 1}, {5, 1}, {10, 1}}));
    EXPECT_TRUE(CoreBarsGeometry::frames({}, 100, 4, 6).empty());
}

class SceneBuilderCoreBarsTest : public BuilderTest {};

// Placeholders keep the machine's slots so that the bars stay in place before a reading arrives. A
// sample of shape [10, 4] counts as no reading for the machine [8, 4], although its own CPU
// reading is good. An unavailable reading passes its own reason on unchanged, even when the
// language is Chinese.
TEST_F(SceneBuilderCoreBarsTest, WithoutASampleOfTheMachinesShapeTheBarsArePlaceholders) {
    Snapshot otherShape = Snapshot::sample(10, 4, 3);
    Snapshot noCPU = Snapshot::sample(8, 4, 3);
    noCPU.cpu = Reading<CPUSample>::unavailable("processor counters are unreadable");
    struct Case {
        std::optional<Snapshot> snapshot;
        Language language;
        std::string reason;
    };
    const std::vector<Case> cases{
        {std::nullopt, Language::en, "no reading yet"},
        {std::nullopt, Language::zh, "尚无读数"},
        {otherShape, Language::en, "no reading yet"},
        {noCPU, Language::zh, "processor counters are unreadable"},
    };
    for (const Case& c : cases) {
        // The language is static state shared by all builders, so it is set before the cores and
        // their reason text are made. The fixture resets it after the test.
        speak(c.language);
        const std::vector<CoreSample> cores = makeBuilder(c.snapshot, {M::cpu}).cores();
        ASSERT_EQ(cores.size(), 12U);
        for (int k = 0; k < 12; ++k) {
            const CoreSample& core = cores[static_cast<std::size_t>(k)];
            // The first eight slots belong to group 0 and the last four to group 1. Indexes start
            // at 0, while the fourth field starts at 1.
            EXPECT_EQ(core, (CoreSample{k, k < 8 ? 0 : 1, CoreTier::unknown, k + 1, 0,
                                        Reading<double>::unavailable(c.reason)}));
        }
    }
}

TEST_F(SceneBuilderCoreBarsTest, ASampleOfTheMachinesShapeShowsItsCoresInGroupOrder) {
    const Snapshot snapshot = Snapshot::sample(8, 4, 3);
    std::vector<CoreSample> expected;
    for (const auto& group : snapshot.cpu.value()->groups()) {
        expected.insert(expected.end(), group.begin(), group.end());
    }
    EXPECT_EQ(makeBuilder(snapshot, {M::cpu}).cores(), expected);
    // A machine of another shape still gets one bar per slot of its own.
    EXPECT_EQ(makeBuilder(snapshot, {M::cpu}, 1, ui::MachineShape(4, 2)).cores().size(), 6U);
}

TEST_F(SceneBuilderCoreBarsTest, EachBarHasAHoverRegionHalfAGapWiderOnEachSide) {
    const Rect area{10, 20, 200, 30};
    // The last argument is the height of the hover regions, here 45 against the bars' 30, which
    // lets a caller extend them over number rows.
    const Scene scene = makeBuilder(std::nullopt, {M::cpu}).bars(area, false, 45);
    ASSERT_TRUE(scene.bars.has_value());
    EXPECT_EQ(scene.bars->rect, area);
    EXPECT_TRUE(scene.bars->showsFrequency);
    EXPECT_EQ(scene.bars->gap, 4);
    EXPECT_EQ(scene.bars->groupGap, 6);
    EXPECT_FALSE(scene.bars->paint.has_value());
    // Like the header, the bars only add items and leave the size to the caller.
    EXPECT_EQ(scene.size, (ui::Size{0, 0}));

    const auto frames = CoreBarsGeometry::frames(ui::MachineShape(8, 4).slotGroups(), 200, 4, 6);
    ASSERT_EQ(scene.hovers.size(), 12U);
    for (std::size_t i = 0; i < 12; ++i) {
        const ui::HoverRegion& hover = scene.hovers[i];
        // Half of the gap of 4 is added on each side, so the first region starts at 10 − 2 = 8,
        // just outside the area.
        EXPECT_EQ(hover.rect, (Rect{10 + frames[i].x - 2, 20, frames[i].width + 4, 45}));
        EXPECT_EQ(hover.coreIndex, static_cast<int>(i));
        EXPECT_EQ(hover.text, "no reading yet");
    }
    // Within a group neighbouring regions touch; at the split a strip of gap + group gap is nobody's.
    EXPECT_DOUBLE_EQ(scene.hovers[1].rect.x, scene.hovers[0].rect.maxX());
    // The bars at the split are 14 apart, and the two regions take 2 each from that, which leaves
    // 10.
    EXPECT_DOUBLE_EQ(scene.hovers[8].rect.x - scene.hovers[7].rect.maxX(), 10);

    // With a reading the chip makes each core's text itself; mini bars are closer and show no frequency.
    const Scene mini = makeBuilder(Snapshot::sample(8, 4, 3), {M::cpu}).bars(area, true, std::nullopt);
    EXPECT_EQ(mini.hovers.front().text, "");
    // With no hover height given, a region is as high as the bars' area.
    EXPECT_EQ(mini.hovers.front().rect.height, 30);
    EXPECT_FALSE(mini.bars->showsFrequency);
    EXPECT_EQ(mini.bars->gap, 1.5);
    EXPECT_EQ(mini.bars->groupGap, 2);
}

// The GPU reuses the type of the core bars with a single core: usage 0.37 at 620 MHz. Its paint is
// set, whereas the core bars leave theirs empty.
TEST_F(SceneBuilderCoreBarsTest, TheGPUBarIsOneSyntheticCoreInTheGPUPaint) {
    const Rect area{0, 28, 60, 44};
    const Snapshot snapshot = Snapshot::sample(8, 4, 3);
    const SceneBuilder builder = makeBuilder(snapshot, {M::cpu, M::gpu});
    const Scene scene = builder.gpuBar(area, true, 66);
    ASSERT_TRUE(scene.gpuBar.has_value());
    EXPECT_FALSE(scene.bars.has_value());
    EXPECT_EQ(scene.gpuBar->cores,
              (std::vector<CoreSample>{{0, 0, CoreTier::unknown, 1, 0.37, Reading<double>::of(620), 1578}}));
    EXPECT_EQ(scene.gpuBar->paint, ui::Paint::gpu);
    EXPECT_TRUE(scene.gpuBar->showsFrequency);
    EXPECT_EQ(scene.gpuBar->gap, 4);
    EXPECT_EQ(scene.gpuBar->groupGap, 6);
    ASSERT_EQ(scene.hovers.size(), 1U);
    // The region keeps the bar's exact width, since there is no neighbour to share a gap with. Its
    // height of 66 is the bar's 44 plus the 22 of the number rows.
    EXPECT_EQ(scene.hovers[0].rect, (Rect{0, 28, 60, 66}));
    EXPECT_EQ(scene.hovers[0].text, builder.gpuHover());

    // An unavailable GPU reading: no frequency, "no reading yet" on the bar, the reason in the hover.
    Snapshot noGPU = snapshot;
    noGPU.gpu = Reading<GPUSample>::unavailable("no GPU counters");
    const Scene missing = makeBuilder(noGPU, {M::cpu, M::gpu}).gpuBar(area, false, std::nullopt);
    // The bar still gets its one core, with usage 0, so the column does not vanish when the
    // reading fails.
    EXPECT_EQ(missing.gpuBar->cores,
              (std::vector<CoreSample>{
                  {0, 0, CoreTier::unknown, 1, 0, Reading<double>::unavailable("no reading yet")}}));
    EXPECT_EQ(missing.hovers[0].text, "no GPU counters");
    EXPECT_EQ(missing.hovers[0].rect.height, 44);
}

TEST_F(SceneBuilderCoreBarsTest, MiniBarsAreThreeWideAtTheirNaturalSize) {
    // The 3.5 is the one split, a gap of 1.5 plus a group gap of 2. With twelve bars (36) and
    // eleven gaps (16.5) the total is 56.
    EXPECT_EQ(makeBuilder(std::nullopt, {M::cpu}).miniBarsWidth(), 3.5 + 12 * 3 + 11 * 1.5);
    EXPECT_EQ(makeBuilder(std::nullopt, {M::cpu}, 2).miniBarsWidth(), 2 * (3.5 + 12 * 3 + 11 * 1.5));
    // Without cores the width is exactly 0; counting one gap fewer than bars would otherwise give
    // −1.5.
    EXPECT_EQ(makeBuilder(std::nullopt, {M::cpu}, 1, ui::MachineShape()).miniBarsWidth(), 0);
}

} // namespace
} // namespace rumo::testing
