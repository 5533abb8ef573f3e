// The CPU module: where the temperature goes, the headline line's arrangements, the module's sizes with
// and without numbers, the GPU column and the numbers under the bars.
#include "RumoCore/Format/Format.h"
#include "RumoUI/Scene/BuilderFixture.h"
#include "RumoUI/Scene/CoreBarsGeometry.h"

namespace rumo::testing {
namespace {

using M = ModuleID;
using Place = SceneBuilder::TemperaturePlace;

// The trailing underscore keeps this enum from hiding the Reading template, which the helper below
// needs for its unavailable readings.
enum class Reading_ { none, cluster, chipDie, temperatureMissing, cpuMissing };

// Turns a kind into builder input. The none kind has no snapshot at all, cluster and chipDie
// differ only in the sensor behind the same 52°, and the two missing kinds fail a single reading
// inside an otherwise filled sample.
std::optional<Snapshot> snapshotWith(Reading_ kind) {
    switch (kind) {
    case Reading_::none:
        return std::nullopt;
    case Reading_::cluster:
        return sampleWithTemperature(TemperatureSource::cpuCluster);
    case Reading_::chipDie:
        return sampleWithTemperature(TemperatureSource::chipDie);
    case Reading_::temperatureMissing: {
        Snapshot snapshot = Snapshot::sample(8, 4, 3);
        // The CPU sample is copied, changed and wrapped again, so the cores and their usage stay
        // readable while the temperature alone is unavailable.
        CPUSample cpu = *snapshot.cpu.value();
        cpu.temperature = Reading<Temperature>::unavailable("no CPU thermal sensor answered");
        snapshot.cpu = Reading<CPUSample>::of(cpu);
        return snapshot;
    }
    case Reading_::cpuMissing: {
        Snapshot snapshot = Snapshot::sample(8, 4, 3);
        snapshot.cpu = Reading<CPUSample>::unavailable("processor counters are unreadable");
        return snapshot;
    }
    }
    // Every enumerator returns above. This line serves a value outside the enum, so that control
    // never runs off the end of a function that returns a value.
    return std::nullopt;
}

class SceneBuilderCPUTest : public BuilderTest {};

// The rows separate three questions. The temperature is the processors' own only with a cluster
// sensor. It leaves the title when it is not theirs and both the CPU and GPU modules are present.
// Its place is beside for a cluster sensor, otherwise withPower if pairs are asked for and the
// power module is present, otherwise tail.
TEST_F(SceneBuilderCPUTest, TheTemperatureStaysBesideTheFigureOnlyForTheClustersOwnSensors) {
    struct Case {
        Reading_ reading;
        std::vector<M> modules;
        bool processors;
        bool leaves;
        Place withPairs;
        Place withoutPairs;
    };
    const std::vector<M> all{M::cpu, M::gpu, M::power};
    const std::vector<M> noPower{M::cpu, M::gpu};
    const std::vector<Case> cases{
        {Reading_::cluster, all, true, false, Place::beside, Place::beside},
        {Reading_::chipDie, all, false, true, Place::withPower, Place::tail},
        {Reading_::temperatureMissing, all, false, true, Place::withPower, Place::tail},
        {Reading_::cpuMissing, all, false, true, Place::withPower, Place::tail},
        {Reading_::none, all, false, true, Place::withPower, Place::tail},
        {Reading_::temperatureMissing, noPower, false, true, Place::tail, Place::tail},
        // Without both the CPU and the GPU the temperature never leaves the title.
        {Reading_::chipDie, {M::gpu, M::power}, false, false, Place::withPower, Place::tail},
        {Reading_::none, {M::cpu}, false, false, Place::tail, Place::tail},
    };
    for (const Case& c : cases) {
        const SceneBuilder builder = makeBuilder(snapshotWith(c.reading), c.modules);
        // The trace prints the enumerator's number, not the row: a failure marked 3 is
        // temperatureMissing, which two rows use. The module list tells them apart.
        SCOPED_TRACE(static_cast<int>(c.reading));
        EXPECT_EQ(builder.temperatureIsProcessors(), c.processors);
        EXPECT_EQ(builder.temperatureLeavesTitle(), c.leaves);
        EXPECT_EQ(builder.temperaturePlace(true), c.withPairs);
        EXPECT_EQ(builder.temperaturePlace(false), c.withoutPairs);
    }
    // The column needs both the CPU and the GPU module, and their order in the list does not
    // matter.
    EXPECT_TRUE(makeBuilder(std::nullopt, {M::gpu, M::cpu}).gpuColumn());
    EXPECT_FALSE(makeBuilder(std::nullopt, {M::gpu}).gpuColumn());
}

TEST_F(SceneBuilderCPUTest, TheHeadlineFigureIsABadgeANumberAndAPercentSign) {
    // "—" (8.5) at 26, "%" (5.5) 3 after it; the hover covers the badge and both frames.
    const SceneBuilder builder = makeBuilder(std::nullopt, {M::cpu});
    Scene scene;
    // The header appends its items to the scene passed in and returns the height it used, 20,
    // which is the badge's height. Width 200 and tail 60 place nothing here, because neither a
    // temperature nor a GPU figure is drawn.
    EXPECT_EQ(builder.cpuHeader(scene, {13, 11}, 200, 60, false, Place::withPower, false), 20);
    EXPECT_EQ(textStrings(scene), (std::vector<std::string>{"—", "%"}));
    EXPECT_EQ(scene.texts[0].x, 13 + 26);
    // From the origin it is 10 to the badge's middle, then 6 more. That is close to half the cap
    // height of the 17-point figure: 17 × 11/16 ÷ 2 ≈ 5.8.
    EXPECT_EQ(scene.texts[0].baseline, 11 + 10 + 6);
    EXPECT_EQ(scene.texts[1].x, 13 + 26 + 8.5 + 3);
    ASSERT_EQ(scene.shapes.size(), 1U);
    EXPECT_EQ(scene.shapes[0].rect, (Rect{13, 11, 20, 20}));
    EXPECT_TRUE(scene.arcs.empty()); // no reading: no ring fraction
    ASSERT_EQ(scene.hovers.size(), 1U);
    // The width is 20 + 6 + 8.5 + 3 + 5.5 = 43, from the dash as drawn and not from the 60 kept
    // for "100%". The height is 21 because the text frames reach 1 below the badge.
    EXPECT_EQ(scene.hovers[0].rect, (Rect{13, 11, 43, 21}));
    EXPECT_EQ(scene.hovers[0].text, "no reading yet");
    // The header leaves the scene's size alone, so a caller has to work it out from the returned
    // height.
    EXPECT_EQ(scene.size, (ui::Size{0, 0}));
}

// Three starting points explain the rows. A temperature beside the CPU figure begins at 13 + 60 +
// 12 = 85. The tail begins at 13 + 200 − 60 = 153. A 60-wide figure centred in the 80 between 73
// and 153 begins at 83. With columns the temperature takes the tail and the GPU figure the middle,
// even when the place is beside.
TEST_F(SceneBuilderCPUTest, TheHeaderPlacesTheTemperatureAndTheGPUFigure) {
    // Origin (13, 11), width 200, tail 60: the tail starts at 153; cpuW is 60.
    struct Case {
        Reading_ reading;
        Place place;
        bool columns;
        std::vector<double> badges; // CPU, temperature (when shown), GPU
    };
    const std::vector<Case> cases{
        {Reading_::none, Place::withPower, false, {13, 153}},
        {Reading_::none, Place::tail, false, {13, 153, 83}},
        {Reading_::cluster, Place::beside, false, {13, 85, 153}},
        {Reading_::cluster, Place::beside, true, {13, 153, 83}},
        {Reading_::none, Place::tail, true, {13, 153, 83}},
    };
    for (const Case& c : cases) {
        const SceneBuilder builder = makeBuilder(snapshotWith(c.reading), {M::cpu, M::gpu});
        Scene scene;
        builder.cpuHeader(scene, {13, 11}, 200, 60, true, c.place, c.columns);
        std::vector<double> badges;
        // Every shape counts as a badge here, so a stray shape would fail the comparison. The list
        // is in drawing order, not left to right: the temperature comes before the GPU figure even
        // when it stands further right.
        for (const ui::ShapeItem& shape : scene.shapes) {
            badges.push_back(shape.rect.x);
        }
        EXPECT_EQ(badges, c.badges) << static_cast<int>(c.place) << (c.columns ? " columns" : "");
    }
}

// The first two arguments are the width and height given to the module, and nullopt asks for its
// natural size. The third turns the numbers on, and the fourth is the least bar height. The header
// takes 28, so bars of 40 make 68.
TEST_F(SceneBuilderCPUTest, BarsTakeTheMinimumHeightUnlessTheModuleIsGivenMore) {
    const SceneBuilder builder = makeBuilder(std::nullopt, {M::cpu});
    // Natural width: the headline (60 + 12 + side 80) is wider than the bars (114).
    EXPECT_EQ(builder.cpuModule(std::nullopt, std::nullopt, false, 40, false, true).size,
              (ui::Size{152, 68}));
    // A height of 50 is below the natural 68 and is ignored, so the bars are never squeezed under
    // their minimum.
    EXPECT_EQ(builder.cpuModule(std::nullopt, 50, false, 40, false, true).size, (ui::Size{152, 68}));
    // The height given is that of the whole module, so the bars receive what the header leaves:
    // 100 − 28 = 72.
    const Scene taller = builder.cpuModule(300, 100, false, 40, false, true);
    EXPECT_EQ(taller.size, (ui::Size{300, 100}));
    EXPECT_EQ(taller.bars->rect, (Rect{0, 28, 300, 72}));
    // The bar hover regions reach down over the number rows.
    const Scene numbered = builder.cpuModule(std::nullopt, std::nullopt, true, 40, false, true);
    // With numbers the bars need 354 and so outgrow the headline's 152. The two number rows add 22
    // below the bars.
    EXPECT_EQ(numbered.size, (ui::Size{354, 28 + 40 + 22}));
    EXPECT_EQ(numbered.hovers.back().rect.height, 40 + 22);
}

// The module is built at its natural width of 354, so each bar is (354 − 44 − 10) / 12 = 25 wide
// and the first middle is at 12.5. The frames are computed separately from the same slots and
// gaps, which ties the numbers to the bars' own placement.
TEST_F(SceneBuilderCPUTest, NumbersStandCentredUnderEachBar) {
    const Snapshot snapshot = Snapshot::sample(8, 4, 3);
    const SceneBuilder builder = makeBuilder(snapshot, {M::cpu});
    const Scene scene = builder.cpuModule(std::nullopt, std::nullopt, true, 84, false, true);
    const auto frames = ui::CoreBarsGeometry::frames(builder.machine.slotGroups(), 354, 4, 6);
    const std::vector<CoreSample> cores = builder.cores();
    ASSERT_EQ(cores.size(), 12U);
    for (std::size_t j = 0; j < cores.size(); ++j) {
        // The last 24 texts are the numbers, two per core with the usage first: core 0 has the
        // 24th and 23rd from the end. Any text added after them would shift these indexes.
        const ui::TextItem& usage = scene.texts[scene.texts.size() - 24 + 2 * j];
        const ui::TextItem& frequency = scene.texts[scene.texts.size() - 24 + 2 * j + 1];
        EXPECT_EQ(usage.string, Format::percent(cores[j].usage));
        EXPECT_EQ(frequency.string, Format::gigahertz(*cores[j].frequencyMHz.value()));
        const double middle = frames[j].x + frames[j].width / 2;
        EXPECT_DOUBLE_EQ(usage.x + usage.width / 2, middle);
        EXPECT_DOUBLE_EQ(frequency.x + frequency.width / 2, middle);
        // The bars end at 28 + 84 = 112, and the two baselines lie 12 and 22 below that, at 124
        // and 134.
        EXPECT_EQ(usage.baseline, 28 + 84 + 12);
        EXPECT_EQ(frequency.baseline, 28 + 84 + 22);
        EXPECT_EQ(usage.paint, ui::Paint::ink);
        EXPECT_EQ(frequency.paint, ui::Paint::secondary);
    }

    // Placeholder cores carry a usage of 0, yet without a reading the number under the bar is a
    // dash and not "0%".
    const Scene measured =
        makeBuilder(std::nullopt, {M::cpu}).cpuModule(std::nullopt, std::nullopt, true, 84, false, true);
    EXPECT_EQ(std::count_if(measured.texts.begin(), measured.texts.end(),
                            [](const ui::TextItem& item) { return item.string == "—"; }),
              2 + 24); // the CPU figure, the temperature, and two numbers per bar
}

// The last argument tells whether the module stands alone. It decides the GPU column's width, 60
// or 80, and the bars get what remains after that column and the gap of 14.
TEST_F(SceneBuilderCPUTest, TheGPUColumnHoldsABarAndItsFrequency) {
    const Snapshot snapshot = Snapshot::sample(8, 4, 3);
    const SceneBuilder builder = makeBuilder(snapshot, {M::cpu, M::gpu});
    // Alone: the GPU column is as wide as the CPU figure (60), 14 from the bars.
    const Scene scene = builder.cpuModule(400, std::nullopt, true, 84, false, true);
    ASSERT_TRUE(scene.gpuBar.has_value());
    EXPECT_EQ(scene.gpuBar->rect, (Rect{400 - 60, 28, 60, 84}));
    EXPECT_EQ(scene.bars->rect, (Rect{0, 28, 400 - 74, 84}));
    // The GPU's number is added after those of all the cores, so it is the scene's last text. It
    // is centred in its column: 340 + 30 = 370.
    const ui::TextItem& frequency = scene.texts.back();
    EXPECT_EQ(frequency.string, Format::gigahertz(620));
    EXPECT_DOUBLE_EQ(frequency.x + frequency.width / 2, 400 - 30);
    // The last region covers the column's header and ends at 28, where the GPU bar starts.
    EXPECT_EQ(scene.hovers.back().rect, (Rect{340, 0, 60, 28}));
    EXPECT_EQ(scene.hovers.back().text, builder.gpuHover());
    // Beside other modules the column is as wide as the side column.
    EXPECT_EQ(builder.cpuModule(400, std::nullopt, false, 44, false, false).gpuBar->rect.width, 80);
}

TEST_F(SceneBuilderCPUTest, TheGPUColumnAlwaysKeepsRoomForATemperatureBesideTheFigure) {
    // Whether the temperature stands beside the CPU figure depends on the live sensor; a measured module
    // must hold it: 74 + (60 + 12 + 60), wider than the bars' 114.
    const std::vector<M> modules{M::cpu, M::memory, M::gpu};
    const Scene measured =
        makeBuilder(std::nullopt, modules).cpuModule(std::nullopt, std::nullopt, false, 44, false, true);
    EXPECT_EQ(measured.size.width, 74 + 132);
    // One sensor keeps the temperature beside the figure and the other sends it elsewhere. Equal
    // sizes show that a change of sensor cannot resize a module that was measured without a
    // snapshot.
    for (Reading_ reading : {Reading_::cluster, Reading_::chipDie}) {
        const Scene live = makeBuilder(snapshotWith(reading), modules)
                               .cpuModule(std::nullopt, std::nullopt, false, 44, false, true);
        EXPECT_EQ(live.size, measured.size);
    }
    const Scene beside = makeBuilder(snapshotWith(Reading_::cluster), modules)
                             .cpuModule(std::nullopt, std::nullopt, false, 44, false, true);
    // The pointer refers into the scene's own texts, so the scene has to be a named object that
    // outlives it.
    const ui::TextItem* temperature = findText(beside, "52°");
    ASSERT_NE(temperature, nullptr);
    // The temperature starts after the figure's 60 and a gap of 12. Its text follows the 20-wide
    // badge and another 6.
    EXPECT_EQ(temperature->x, 72 + 26);
    // At the natural width of 206 the GPU bar starts at 146, so both sides are 132 and the fit is
    // exact.
    EXPECT_LE(72 + 60, beside.gpuBar->rect.x - 14); // room for "100°"
}

} // namespace
} // namespace rumo::testing
