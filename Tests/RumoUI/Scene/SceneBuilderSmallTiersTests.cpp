// The small tiers: the corner (plain and as pairs), the horizontal strips, the vertical strip and micro,
// their cells' places and every layout's size. Numbers are the fake measurer's at scale 1 for the machine
// [8, 4] (BuilderFixture.h): the corner's figure cell L = 62 (the "888.8M" figure), its bars 114 wide; the
// mini bars 56 wide; the strip's sample cells "100%" and "100°" 50, "888.8M" 62.
#include "RumoCore/Format/Format.h"
#include "RumoUI/Scene/BuilderFixture.h"
#include "RumoUI/Scene/PanelFonts.h"

namespace rumo::testing {
namespace {

using M = ModuleID;
using G = ui::Glyph::Kind;

LayoutCandidate small(Tier tier, std::optional<StripStyle> strip = std::nullopt) {
    return LayoutCandidate{tier, 1, 0, strip, false};
}

class SceneBuilderSmallTiersTest : public BuilderTest {};

TEST_F(SceneBuilderSmallTiersTest, TheCornerStacksHeaderBarsMeterAndOneRowOfCells) {
    const std::vector<M> modules{M::cpu, M::memory, M::network, M::power};
    const Scene scene = makeBuilder(Snapshot::sample(8, 4, 3), modules).build(small(Tier::corner), 0, 0);
    // Three cells: 3 × 62 + 2 × 10 = 206 of content.
    EXPECT_EQ(scene.size, (ui::Size{13 + 206 + 13, 122 - 8 + 11}));
    ASSERT_TRUE(scene.bars.has_value());
    EXPECT_EQ(scene.bars->rect, (Rect{13, 39, 206, 34}));
    EXPECT_EQ(scene.shapes[2].rect, (Rect{13, 81, 206, 5})) << "the memory meter";
    // The temperature takes the header's tail.
    EXPECT_EQ(badgesOf(scene, G::temperature), (std::vector<Point>{{13 + 206 - 62, 11}}));
    EXPECT_EQ(badgesOf(scene, G::download), (std::vector<Point>{{13, 94}}));
    EXPECT_EQ(badgesOf(scene, G::upload), (std::vector<Point>{{13 + 72, 94}}));
    EXPECT_EQ(badgesOf(scene, G::machine), (std::vector<Point>{{13 + 144, 94}}));
    EXPECT_NE(findText(scene, "18.6W"), nullptr);

    // Two cells: the left edge and flush right; one: the left edge.
    const Scene network = makeBuilder(std::nullopt, {M::cpu, M::network}).build(small(Tier::corner), 0, 0);
    EXPECT_EQ(network.size.width, 13 + 134 + 13);
    EXPECT_EQ(badgesOf(network, G::upload), (std::vector<Point>{{13 + 72, 81}}));
    const Scene power = makeBuilder(std::nullopt, {M::power}).build(small(Tier::corner), 0, 0);
    EXPECT_EQ(badgesOf(power, G::machine), (std::vector<Point>{{13, 11}}));
    EXPECT_EQ(power.size, (ui::Size{13 + 134 + 13, 11 + 28 - 8 + 11}));
    EXPECT_EQ(findText(power, "—")->paint, ui::Paint::ink);
}

TEST_F(SceneBuilderSmallTiersTest, TheCornerWithoutASnapshotKeepsTheMetersRoomAndItsHover) {
    const std::vector<M> modules{M::cpu, M::memory, M::network, M::power};
    const Scene scene = makeBuilder(std::nullopt, modules).build(small(Tier::corner), 0, 0);
    EXPECT_EQ(scene.size,
              makeBuilder(Snapshot::sample(8, 4, 3), modules).build(small(Tier::corner), 0, 0).size);
    for (const ui::ShapeItem& shape : scene.shapes) {
        EXPECT_FALSE(std::holds_alternative<ui::ShapeItem::Kind::Meter>(shape.kind.value));
    }
    EXPECT_TRUE(std::any_of(scene.hovers.begin(), scene.hovers.end(), [](const ui::HoverRegion& hover) {
        return hover.rect == Rect{13, 77, 206, 13};
    }));
    const ui::TextItem* watts = findText(scene, "—");
    ASSERT_NE(watts, nullptr);
    EXPECT_EQ(std::get<ui::ShapeItem::Kind::Badge>(scene.shapes.back().kind.value).glyph,
              ui::Glyph::machine(std::nullopt));
}

TEST_F(SceneBuilderSmallTiersTest, TheCornersExtraWidensTheContentAndLengthensTheBars) {
    const std::vector<M> modules{M::cpu, M::memory, M::network, M::power};
    const SceneBuilder builder = makeBuilder(std::nullopt, modules);
    const Scene natural = builder.build(small(Tier::corner), 0, 0);
    const Scene stretched = builder.build(small(Tier::corner), 500, 500);
    EXPECT_EQ(stretched.size, (ui::Size{natural.size.width + 90, natural.size.height + 50}));
    EXPECT_EQ(stretched.bars->rect.height, 34 + 50);
    // With the GPU but no CPU: the plain corner, no header and no bars.
    const Scene gpuOnly = makeBuilder(std::nullopt, {M::gpu, M::memory}).build(small(Tier::corner), 0, 0);
    EXPECT_FALSE(gpuOnly.bars.has_value());
    EXPECT_FALSE(gpuOnly.gpuBar.has_value());
    EXPECT_EQ(gpuOnly.size, (ui::Size{13 + 134 + 13, 11 + 13 - 8 + 11}));
}

TEST_F(SceneBuilderSmallTiersTest, CornerPairsPutTheGPUBesideTheCPUAndTheCellsInTwoColumns) {
    const Scene scene = makeBuilder(Snapshot::sample(8, 4, 3), allModules).build(small(Tier::corner), 0, 0);
    // The CPU column is the bars' 114, the GPU column L = 62, 14 apart.
    EXPECT_EQ(scene.size, (ui::Size{13 + 114 + 14 + 62 + 13, 122 + 20 + 11}));
    EXPECT_EQ(textStrings(scene),
              (std::vector<std::string>{"42", "%", "37", "%", "2.4M", "188K", "18.6W", "58°"}));
    EXPECT_EQ(findText(scene, "42")->font, ui::PanelFonts::headline(1));
    EXPECT_EQ(scene.bars->rect, (Rect{13, 39, 114, 34}));
    ASSERT_TRUE(scene.gpuBar.has_value());
    EXPECT_EQ(scene.gpuBar->rect, (Rect{141, 39, 62, 34}));
    EXPECT_TRUE(scene.gpuBar->showsFrequency);
    // The swap meter under the GPU bar; the memory meter reaches half-way into the gap.
    const auto meters = [&] {
        std::vector<Rect> rects;
        for (const ui::ShapeItem& shape : scene.shapes) {
            if (std::holds_alternative<ui::ShapeItem::Kind::Meter>(shape.kind.value)) {
                rects.push_back(shape.rect);
            }
        }
        return rects;
    }();
    EXPECT_EQ(meters, (std::vector<Rect>{{141, 81, 62, 5}, {13, 81, 121, 5}}));
    EXPECT_EQ(badgesOf(scene, G::download), (std::vector<Point>{{13, 94}}));
    EXPECT_EQ(badgesOf(scene, G::upload), (std::vector<Point>{{141, 94}}));
    EXPECT_EQ(badgesOf(scene, G::machine), (std::vector<Point>{{13, 122}}));
    EXPECT_EQ(badgesOf(scene, G::temperature), (std::vector<Point>{{141, 122}}));
}

TEST_F(SceneBuilderSmallTiersTest, CornerPairsEndElevenBelowTheirLastRowOfCells) {
    // An even number of cells ends on a right-hand cell: the row position has already moved on by then,
    // and the height still follows the last row.
    struct Case {
        std::vector<M> modules;
        double lastRowTop;
    };
    const std::vector<Case> cases{
        {{M::cpu, M::gpu}, 81},                                   // temperature
        {{M::cpu, M::gpu, M::power}, 81},                         // power, temperature
        {{M::cpu, M::gpu, M::network}, 109},                      // down, up; temperature
        {{M::cpu, M::gpu, M::memory, M::network, M::power}, 122}, // down, up; power, temperature
    };
    for (const Case& c : cases) {
        const Scene scene = makeBuilder(std::nullopt, c.modules).build(small(Tier::corner), 0, 0);
        EXPECT_EQ(scene.size.height, c.lastRowTop + 20 + 11) << c.modules.size() << " modules";
        EXPECT_EQ(badgesOf(scene, G::temperature).back().y + 20 + 11, scene.size.height);
    }
}

TEST_F(SceneBuilderSmallTiersTest, ThePlainStripShowsBarsCPUMemoryAndRates) {
    const Scene scene = makeBuilder(Snapshot::sample(8, 4, 3), allModules).build(small(Tier::strip), 0, 0);
    EXPECT_EQ(scene.size, (ui::Size{346 - 12 + 10, 30}));
    EXPECT_EQ(textStrings(scene), (std::vector<std::string>{"42%", "60%", "2.4M", "188K"}));
    EXPECT_EQ(scene.bars->rect, (Rect{10, 8, 56, 14}));
    EXPECT_FALSE(scene.bars->showsFrequency);
    EXPECT_FALSE(scene.gpuBar.has_value());
    EXPECT_EQ(badgesOf(scene, G::cpu), (std::vector<Point>{{78, 5}}));
    EXPECT_EQ(badgesOf(scene, G::memory), (std::vector<Point>{{140, 5}}));
    EXPECT_EQ(badgesOf(scene, G::download), (std::vector<Point>{{202, 5}}));
    EXPECT_EQ(badgesOf(scene, G::upload), (std::vector<Point>{{272, 5}}));
}

TEST_F(SceneBuilderSmallTiersTest, TheRichStripAddsTheGPUTheTemperatureAndTheTopProcess) {
    const Snapshot sample = Snapshot::sample(8, 4, 3);
    const LayoutCandidate rich = small(Tier::strip, StripStyle::rich);
    const Scene scene = makeBuilder(sample, allModules).build(rich, 0, 0);
    EXPECT_EQ(scene.size, (ui::Size{677 - 12 + 10, 30}));
    ASSERT_TRUE(scene.gpuBar.has_value());
    EXPECT_EQ(scene.gpuBar->rect, (Rect{140, 8, 9, 14}));
    EXPECT_FALSE(scene.gpuBar->showsFrequency);
    EXPECT_EQ(badgesOf(scene, G::gpu), (std::vector<Point>{{161, 5}}));
    EXPECT_EQ(badgesOf(scene, G::temperature), (std::vector<Point>{{223, 5}}));
    EXPECT_EQ(badgesOf(scene, G::memory), (std::vector<Point>{{285, 5}}));
    EXPECT_NE(findText(scene, "21.5 / 36G"), nullptr) << "the full memory figure";
    // The top process: its name at 533, its share of the 12 cores 4 after it, both 12-pt regular.
    const ProcessSample& top = sample.processes.valuePtr()->top.front();
    const std::string share = Format::processShare(top.cpuPercent, 12) + "%";
    const ui::TextItem* name = findText(scene, top.name);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 533);
    EXPECT_EQ(name->font, ui::PanelFonts::figureRegular(1));
    const ui::TextItem* figure = findText(scene, share);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->x, 533 + name->width + 4);
    EXPECT_EQ(figure->paint, ui::Paint::secondary);
    EXPECT_EQ(scene.hovers.back().rect, name->frame().united(figure->frame()));
    EXPECT_EQ(scene.hovers.back().text,
              top.name + " · CPU " + share + " · memory " + Format::processMemory(top.memoryBytes));

    // Without a snapshot the process cell keeps its width and shows nothing.
    const Scene empty = makeBuilder(std::nullopt, allModules).build(rich, 0, 0);
    EXPECT_EQ(empty.size, scene.size);
    EXPECT_EQ(empty.hovers.size(), scene.hovers.size() - 1);
}

TEST_F(SceneBuilderSmallTiersTest, ALongProcessNameIsCutTo104AndTheHoverKeepsIt) {
    Snapshot snapshot = Snapshot::sample(8, 4, 3);
    ProcessList list = *snapshot.processes.value();
    list.top.front().name = "A rather long process name";
    list.top.front().cpuPercent = 50;
    snapshot.processes = Reading<ProcessList>::of(list);
    speak(Language::zh);
    const Scene scene = makeBuilder(snapshot, {M::processes}, 1, ui::MachineShape(std::vector<int>{1}))
                            .build(small(Tier::strip, StripStyle::rich), 0, 0);
    ASSERT_EQ(scene.texts.size(), 2U);
    // 6 a character at 12 pt: 16 characters and "…" make 102.
    EXPECT_EQ(scene.texts[0].string, "A rather long pr…");
    // One core: the share of one core.
    EXPECT_EQ(scene.texts[1].string, "50%");
    EXPECT_EQ(scene.hovers.back().text, "A rather long process name · CPU 50% · 内存 " +
                                            Format::processMemory(list.top.front().memoryBytes));
}

TEST_F(SceneBuilderSmallTiersTest, TheVerticalStripStacksItsRowsUnderTheBars) {
    const SceneBuilder builder = makeBuilder(Snapshot::sample(8, 4, 3), allModules);
    const LayoutCandidate vertical = small(Tier::strip, StripStyle::vertical);
    const Scene scene = builder.build(vertical, 0, 0);
    // The mini bars and a 9-wide GPU bar 5.5 beside them: 70.5 of column.
    EXPECT_EQ(scene.size, (ui::Size{std::ceil(8 + 70.5 + 8), 178 + 58}));
    EXPECT_EQ(scene.bars->rect, (Rect{8, 10, 56, 48}));
    EXPECT_EQ(scene.gpuBar->rect, (Rect{69.5, 10, 9, 48}));
    EXPECT_EQ(badgesOf(scene, G::cpu), (std::vector<Point>{{8, 66}}));
    EXPECT_EQ(badgesOf(scene, G::gpu), (std::vector<Point>{{8, 94}}));
    EXPECT_EQ(badgesOf(scene, G::temperature), (std::vector<Point>{{8, 122}}));
    EXPECT_EQ(badgesOf(scene, G::memory), (std::vector<Point>{{8, 150}}));
    EXPECT_EQ(badgesOf(scene, G::download), (std::vector<Point>{{8, 178}}));
    EXPECT_EQ(badgesOf(scene, G::upload), (std::vector<Point>{{8, 206}}));
    // Extra height goes to the bars; extra width never widens the strip.
    const Scene taller = builder.build(vertical, 500, 100);
    EXPECT_EQ(taller.size, (ui::Size{scene.size.width, scene.size.height + 100}));
    EXPECT_EQ(taller.bars->rect.height, 148);

    // Without the CPU the rows start 10 from the top, and end 10 above the bottom.
    const Scene noCpu = makeBuilder(std::nullopt, {M::gpu, M::memory}).build(vertical, 0, 100);
    EXPECT_EQ(badgesOf(noCpu, G::gpu), (std::vector<Point>{{8, 10}}));
    EXPECT_EQ(noCpu.size, (ui::Size{8 + 62 + 8, 66 + 2}));
}

TEST_F(SceneBuilderSmallTiersTest, MicroShowsTheCPUTheGPUWhenShownAndTheMemory) {
    const Scene two = makeBuilder(std::nullopt, {M::memory}).build(small(Tier::micro), 0, 0);
    EXPECT_EQ(two.size, (ui::Size{60, 30}));
    EXPECT_EQ(badgesOf(two, G::cpu), (std::vector<Point>{{7, 5}}));
    EXPECT_EQ(badgesOf(two, G::memory), (std::vector<Point>{{33, 5}}));
    ASSERT_EQ(two.hovers.size(), 2U);
    EXPECT_EQ(two.hovers[0], (ui::HoverRegion{{4, 0, 26, 30}, "no reading yet"}));
    EXPECT_EQ(two.hovers[1], (ui::HoverRegion{{30, 0, 26, 30}, ""}));

    const Scene three = makeBuilder(Snapshot::sample(8, 4, 3), {M::gpu}).build(small(Tier::micro), 0, 0);
    EXPECT_EQ(three.size, (ui::Size{86, 30}));
    EXPECT_EQ(badgesOf(three, G::gpu), (std::vector<Point>{{33, 5}}));
    EXPECT_EQ(three.arcs.size(), 3U);
}

} // namespace
} // namespace rumo::testing
