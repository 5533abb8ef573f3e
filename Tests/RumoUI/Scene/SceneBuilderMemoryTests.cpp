// The memory module (meters and their paints, the first line, the detail line, heights and natural widths,
// the temperature it may take) and the network module. Numbers are the fake measurer's at scale 1
// (BuilderFixture.h): side 80; the headline's cap height rounds to 12, so the first baseline is 16; the unit
// font's to 8, so the detail baseline is 51.
#include "RumoUI/Scene/BuilderFixture.h"
#include "RumoUI/Scene/PanelFonts.h"

namespace rumo::testing {
namespace {

using M = ModuleID;
using ui::Paint;
using ui::ShapeItem;

constexpr std::uint64_t GiB = 1ull << 30;

// Only the memory reading is replaced; the other readings stay the sample's.
Snapshot withMemory(MemorySample memory) {
    Snapshot snapshot = Snapshot::sample(8, 4, 3);
    snapshot.memory = Reading<MemorySample>::of(std::move(memory));
    return snapshot;
}

// The two fixed values are the swap: 1 GiB used of 2 GiB. They stay the same in every case, even
// with no memory installed, so the swap meter does not vary with the arguments.
MemorySample memoryOf(std::uint64_t total, std::uint64_t used, std::uint64_t compressed,
                      Reading<PressureLevel> pressure = Reading<PressureLevel>::of(PressureLevel::normal)) {
    return {total, used, compressed, 1 * GiB, 2 * GiB, std::move(pressure)};
}

// The reference leads into the shape, which must outlive it. A shape of another kind makes
// std::get throw, which fails the test.
const ShapeItem::Kind::Meter& meterOf(const ShapeItem& shape) {
    return std::get<ShapeItem::Kind::Meter>(shape.kind.value);
}

class SceneBuilderMemoryTest : public BuilderTest {};

TEST_F(SceneBuilderMemoryTest, TheMeterShowsTheUsedShareInThePressureColourAndTheCompressedPartFaded) {
    struct Case {
        MemorySample memory;
        double app;
        double compressed;
        Paint paint;
    };
    // The compressed part counts as used, so the first segment shows the rest: (8 - 2) / 16 =
    // 0.375, then 2 / 16 = 0.125, and together they give the used half. With a total of zero both
    // shares must be 0 and not NaN, and both segments stay in the meter.
    const std::vector<Case> cases{
        {memoryOf(16 * GiB, 8 * GiB, 2 * GiB), 0.375, 0.125, Paint::normal},
        {memoryOf(16 * GiB, 8 * GiB, 2 * GiB, Reading<PressureLevel>::of(PressureLevel::warning)), 0.375,
         0.125, Paint::warning},
        {memoryOf(16 * GiB, 8 * GiB, 2 * GiB, Reading<PressureLevel>::of(PressureLevel::critical)), 0.375,
         0.125, Paint::critical},
        // Without a pressure level the meter stays normal, while the badge's ring turns secondary.
        {memoryOf(16 * GiB, 8 * GiB, 2 * GiB, Reading<PressureLevel>::unavailable("no PSI")), 0.375, 0.125,
         Paint::normal},
        {memoryOf(0, 0, 0), 0, 0, Paint::normal},
    };
    for (const Case& c : cases) {
        const Scene scene = makeBuilder(withMemory(c.memory), {M::memory}).memoryModule(std::nullopt, true);
        // The order is fixed and the tests below rely on it when they index the shapes. The memory
        // meter fills what the side column and the gap of 7 leave: 179 - 80 - 7 = 92.
        ASSERT_EQ(scene.shapes.size(), 3U); // badge, memory meter, swap meter
        const ShapeItem& meter = scene.shapes[1];
        EXPECT_EQ(meter.rect, (Rect{0, 28, 179 - 80 - 7, 6}));
        EXPECT_EQ(meter.paint, Paint::track);
        EXPECT_EQ(meterOf(meter),
                  (ShapeItem::Kind::Meter{Paint::track,
                                          {{c.app, c.paint}, {c.compressed, Paint::faded(c.paint)}},
                                          std::nullopt}));
    }
    const Scene noPressure = makeBuilder(withMemory(memoryOf(16 * GiB, 8 * GiB, 2 * GiB,
                                                             Reading<PressureLevel>::unavailable("x"))),
                                         {M::memory})
                                 .memoryModule(std::nullopt, true);
    EXPECT_EQ(noPressure.shapes[0].paint, Paint::secondary);
}

TEST_F(SceneBuilderMemoryTest, TheSwapMeterFillsBySwapAgainstAtLeastFourGigabytes) {
    // 1 GiB of a 2 GiB swap fills a quarter: the share is measured against 4 GiB.
    const Scene scene = makeBuilder(withMemory(memoryOf(16 * GiB, 8 * GiB, 2 * GiB)), {M::memory})
                            .memoryModule(std::nullopt, true);
    const ShapeItem& swap = scene.shapes[2];
    EXPECT_EQ(swap.rect, (Rect{99, 28, 80, 6}));
    EXPECT_EQ(swap.paint, Paint::secondary);
    // The share is 1 / max(2, 4) = 0.25. Measured against the swap's own size it would be 0.5, and
    // a small swap would look alarmingly full.
    EXPECT_EQ(meterOf(swap), (ShapeItem::Kind::Meter{
                                 std::nullopt, {{0.25, Paint::secondary}}, Paint::faded(Paint::secondary)}));
    // The meters' hover regions reach 4 above and below them.
    auto hoverAt = [&](Point at) { return scene.hover(at); };
    ASSERT_TRUE(hoverAt({100, 25}).has_value());
    // The meter spans 28 to 34, so its region runs from 24 to 38: 28 - 4 at the top and 6 + 8 = 14
    // high. The points tried lie 3 above the swap meter and 3 below the memory meter, outside the
    // drawn bars.
    EXPECT_EQ(hoverAt({100, 25})->rect, (Rect{99, 24, 80, 14}));
    EXPECT_EQ(hoverAt({100, 25})->text, "Swap 1.0 GB");
    EXPECT_EQ(hoverAt({10, 37})->rect, (Rect{0, 24, 92, 14}));
    speak(Language::zh);
    // Without detail the module is 63 + 80 = 143 wide, so the side column starts at 63 and the
    // same point still meets the swap meter.
    EXPECT_EQ(makeBuilder(withMemory(memoryOf(16 * GiB, 8 * GiB, 2 * GiB)), {M::memory})
                  .memoryModule(std::nullopt, false)
                  .hover({100, 25})
                  ->text,
              "交换 1.0 GB");
}

TEST_F(SceneBuilderMemoryTest, TheFirstLineAndTheDetailLine) {
    // The demonstration machine: 21.5 of 36 GB used, 3.0 compressed, 0.8 swapped, pressure normal.
    const Scene scene = makeBuilder(Snapshot::sample(8, 4, 3), {M::memory}).memoryModule(std::nullopt, true);
    EXPECT_EQ(scene.size, (ui::Size{179, 51}));
    // Texts come in drawing order: the first line, then label, number and unit of each labelled
    // value. The swap therefore has indices 6 to 8, and "GB" occurs twice, which is why it is
    // reached by index and not by its string.
    const std::vector<std::string> strings{"21.5", "/ 36 GB", "Normal", "Compressed", "3.0",
                                           "GB",   "Swap",    "0.8",    "GB"};
    EXPECT_EQ(textStrings(scene), strings);
    const ui::TextItem* used = findText(scene, "21.5");
    EXPECT_EQ(used->x, 28);
    EXPECT_EQ(used->baseline, 16);
    EXPECT_EQ(used->font, ui::PanelFonts::headline(1));
    // The used amount takes four characters of 8.5 = 34, and the total follows after a gap of 5,
    // at 67. It moves with the used amount, while the pressure word is placed from the right edge.
    EXPECT_EQ(findText(scene, "/ 36 GB")->x, 28 + 34 + 5);
    EXPECT_EQ(findText(scene, "/ 36 GB")->paint, Paint::secondary);
    // The pressure word ends on the module's right edge.
    EXPECT_EQ(findText(scene, "Normal")->x, 179 - 31.5);

    // Labelled values on the module's bottom edge: label, 4, number, 4, unit; one hover over them.
    const ui::TextItem& swapLabel = scene.texts[6];
    EXPECT_EQ(swapLabel.x, 99);
    EXPECT_EQ(swapLabel.baseline, 51);
    // "Swap" takes 21, so the number starts at 99 + 21 + 4 = 124. "0.8" is three quarters as long,
    // 15.75, which the measurer rounds up to 16, and the unit follows at 144.
    EXPECT_EQ(scene.texts[7].x, 99 + 21 + 4);
    EXPECT_EQ(scene.texts[7].font, ui::PanelFonts::labelNumber(1));
    EXPECT_EQ(scene.texts[8].x, 124 + 16 + 4);
    const auto compressed = scene.hover({1, 45});
    ASSERT_TRUE(compressed.has_value());
    EXPECT_EQ(compressed->text, "Compressed 3.0 GB");
    // The height is that of the text: 10 above the baseline at 51 and 3 below it. The region thus
    // ends at 54, a little past the module's own height of 51.
    EXPECT_EQ(compressed->rect, (Rect{0, 41, 56.5 + 16 + 4 + 10.5, 13}));
    EXPECT_EQ(scene.hover({1, 5})->text, "Memory used 21.5 / 36 GB · pressure Normal");
}

TEST_F(SceneBuilderMemoryTest, WithoutAReadingOnlyTheBadgeADashAndOneHoverRemain) {
    Snapshot snapshot = Snapshot::sample(8, 4, 3);
    snapshot.memory = Reading<MemorySample>::unavailable("no memory statistics");
    for (bool detail : {true, false}) {
        const Scene scene = makeBuilder(snapshot, {M::memory}).memoryModule(std::nullopt, detail);
        EXPECT_EQ(textStrings(scene), std::vector<std::string>{"—"});
        EXPECT_EQ(scene.texts[0].paint, Paint::secondary);
        EXPECT_EQ(scene.shapes.size(), 1U);
        ASSERT_EQ(scene.hovers.size(), 1U);
        // The hover takes in the whole module because there are no meters or labelled values left
        // with regions of their own. The height is the same as with a reading, 51 or 34, so a
        // reading that comes or goes does not move the modules below.
        EXPECT_EQ(scene.hovers[0].rect, (Rect{0, 0, scene.size.width, detail ? 51.0 : 34.0}));
        EXPECT_EQ(scene.hovers[0].text, "no memory statistics");
    }
    // Unlike the memory hover text, the module says so before the first snapshot.
    EXPECT_EQ(makeBuilder(std::nullopt, {M::memory}).memoryModule(std::nullopt, true).hovers[0].text,
              "no reading yet");
}

TEST_F(SceneBuilderMemoryTest, WithoutDetailTheTemperatureMayEndTheFirstLine) {
    // Compact: 34 high, at least 63 + side wide; with the CPU and the GPU shown the temperature may join
    // (7 + side more), and its room is kept whatever the sensor, so the measured size holds.
    EXPECT_EQ(makeBuilder(std::nullopt, {M::memory}).memoryModule(std::nullopt, false).size,
              (ui::Size{63 + 80, 34}));
    // The temperature needs both the CPU and the GPU among the modules to get its room here. The
    // width is 28 + 34 + 5 + 42 + 7 + 80 = 196, reached without a snapshot because it comes from
    // sample texts and not from readings.
    const std::vector<M> withGpu{M::cpu, M::memory, M::gpu};
    const Scene measured = makeBuilder(std::nullopt, withGpu).memoryModule(std::nullopt, false);
    EXPECT_EQ(measured.size, (ui::Size{28 + 34 + 5 + 42 + 7 + 80, 34}));
    EXPECT_NE(findText(measured, "—"), nullptr);
    EXPECT_EQ(measured.shapes.size(), 2U) << "the memory badge and the temperature's";

    const Scene chipDie = makeBuilder(sampleWithTemperature(TemperatureSource::chipDie), withGpu)
                              .memoryModule(std::nullopt, false);
    EXPECT_EQ(chipDie.size, measured.size);
    ASSERT_NE(findText(chipDie, "52°"), nullptr);
    // The temperature stands in the side column, which starts at 196 - 80 = 116; its text follows
    // the badge and gap at 142.
    EXPECT_EQ(findText(chipDie, "52°")->x, 196 - 80 + 26);
    EXPECT_EQ(findText(chipDie, "Normal"), nullptr) << "no pressure word without detail";

    const Scene cluster = makeBuilder(sampleWithTemperature(TemperatureSource::cpuCluster), withGpu)
                              .memoryModule(std::nullopt, false);
    // The room stays empty here, but it must stay: a layout measured before the first snapshot has
    // to fit whichever sensor answers later.
    EXPECT_EQ(cluster.size, measured.size);
    EXPECT_EQ(findText(cluster, "52°"), nullptr) << "the temperature stands beside the CPU figure";
    // With detail the temperature never joins.
    EXPECT_EQ(findText(makeBuilder(sampleWithTemperature(TemperatureSource::chipDie), withGpu)
                           .memoryModule(std::nullopt, true),
                       "52°"),
              nullptr);
}

TEST_F(SceneBuilderMemoryTest, AGivenWidthMovesTheSideColumnAndStretchesTheMeter) {
    const Scene scene = makeBuilder(Snapshot::sample(8, 4, 3), {M::memory}).memoryModule(250, true);
    EXPECT_EQ(scene.size.width, 250);
    // The side column keeps its 80 and all the added width goes to the left: the memory meter
    // grows to 250 - 80 - 7 = 163, and the swap meter and its label both start at 250 - 80 = 170.
    EXPECT_EQ(scene.shapes[1].rect.width, 250 - 87);
    EXPECT_EQ(scene.shapes[2].rect.x, 170);
    EXPECT_EQ(findText(scene, "Swap")->x, 170);
}

class SceneBuilderNetworkTest : public BuilderTest {};

TEST_F(SceneBuilderNetworkTest, DownloadAtTheLeftUploadInTheSideColumn) {
    const Scene scene =
        makeBuilder(Snapshot::sample(8, 4, 3), {M::network}).networkModule(std::nullopt, true);
    // Both cells are as wide as the side column and stand 7 apart, so the upload starts at 80 + 7
    // = 87. The height is the badge's 20, and the baseline is 4.5 below its middle: 10 + 4.5 =
    // 14.5.
    EXPECT_EQ(scene.size, (ui::Size{80 + 80 + 7, 20}));
    EXPECT_EQ(textStrings(scene), (std::vector<std::string>{"2.4", "MB/s", "188", "KB/s"}));
    EXPECT_EQ(scene.texts[0].x, 26);
    EXPECT_EQ(scene.texts[0].baseline, 14.5);
    EXPECT_EQ(scene.texts[1].x, 26 + 18 + 3);
    EXPECT_EQ(scene.texts[1].font, ui::PanelFonts::unit(1));
    EXPECT_EQ(scene.shapes[1].rect, (Rect{87, 0, 20, 20}));
    EXPECT_EQ(scene.texts[2].x, 87 + 26);
    ASSERT_EQ(scene.hovers.size(), 2U);
    EXPECT_EQ(scene.hovers[0].text, "");
    // With a reading the region is there but says nothing. It runs from the badge to the end of
    // the unit: the unit starts at 47 and is 21 wide.
    EXPECT_EQ(scene.hovers[0].rect.width, 47 + 21);

    // Short units narrow only the download cell, to 26 + 30 + 3 + 5.5 = 64.5. The side column
    // keeps its 80, so it still lines up with the other modules' side columns.
    EXPECT_EQ(makeBuilder(std::nullopt, {M::network}).networkModule(std::nullopt, false).size.width,
              80 + 26 + 30 + 3 + 5.5 + 7);
}

TEST_F(SceneBuilderNetworkTest, UnitsLongOrShortAndADashWithoutAReading) {
    Snapshot snapshot = Snapshot::sample(8, 4, 3);
    // Rates count in thousands: 999'499 bytes are 999.499 KB and round down to three digits, where
    // steps of 1024 would give 976. The builder's module list is empty here because the module is
    // called directly.
    snapshot.network = Reading<NetworkSample>::of({999'499, 999'499});
    EXPECT_EQ(textStrings(makeBuilder(snapshot, {}).networkModule(std::nullopt, true)),
              (std::vector<std::string>{"999", "KB/s", "999", "KB/s"}));
    EXPECT_EQ(textStrings(makeBuilder(snapshot, {}).networkModule(std::nullopt, false)),
              (std::vector<std::string>{"999", "K", "999", "K"}));

    snapshot.network = Reading<NetworkSample>::unavailable("no interface counters");
    const Scene missing = makeBuilder(snapshot, {}).networkModule(std::nullopt, true);
    EXPECT_EQ(textStrings(missing), (std::vector<std::string>{"—", "—"}));
    EXPECT_EQ(missing.hovers[0].text, "no interface counters");
    // The unit goes together with the number, so the region covers just the badge and the dash.
    EXPECT_EQ(missing.hovers[0].rect, (Rect{0, 0, 20, 20}).united(missing.texts[0].frame()));
    // The upload cell says so as well before the first snapshot, unlike the short rate cell, whose
    // hover text stays empty then.
    EXPECT_EQ(makeBuilder(std::nullopt, {}).networkModule(std::nullopt, true).hovers[1].text,
              "no reading yet");
}

} // namespace
} // namespace rumo::testing
