// Badges, figure cells, the widths reserved from sample texts and the memory dial.
#include "RumoCore/Format/Format.h"
#include "RumoUI/Scene/BuilderFixture.h"
#include "RumoUI/Scene/PanelFonts.h"

namespace rumo::testing {
namespace {

using M = ModuleID;
using Dial = SceneBuilder::Dial;
using ui::Glyph;
using ui::Paint;

class SceneBuilderFiguresTest : public BuilderTest {};

TEST_F(SceneBuilderFiguresTest, ABadgeHasAnArcOnlyWhenItsRingHasAFraction) {
    const SceneBuilder builder = makeBuilder(std::nullopt, {}, 1.5);
    const Glyph cpu = Glyph::plain(Glyph::Kind::cpu);
    // The badge is 20 wide and high at scale 1, so 30 at 1.5. Its corner {4, 6} is used as given:
    // the caller passes a place that is already scaled.
    const Rect square{4, 6, 30, 30};

    const Scene empty = builder.badge(cpu, Dial::ring(std::nullopt, Paint::performance), {4, 6});
    ASSERT_EQ(empty.shapes.size(), 1U);
    EXPECT_EQ(empty.shapes[0], (ui::ShapeItem{square, Paint::performance,
                                              ui::ShapeItem::Kind::badge(cpu, Paint::performance)}));
    EXPECT_TRUE(empty.arcs.empty());

    // A fraction of zero is a reading and keeps its arc, of no length; std::nullopt means there is
    // no reading and leaves the arc out. Treating the two alike would hide the difference between
    // idle and unknown.
    const Scene zero = builder.badge(cpu, Dial::ring(0.0, Paint::gpu), {4, 6});
    ASSERT_EQ(zero.arcs.size(), 1U);
    EXPECT_EQ(zero.arcs[0], (ui::ArcItem{square, 0, Paint::gpu}));

    const Scene disc = builder.badge(cpu, Dial::disc(Paint::secondary), {4, 6});
    EXPECT_EQ(disc.shapes.size(), 1U);
    EXPECT_TRUE(disc.arcs.empty());
    // A badge adds its shape but leaves the scene's size at zero, so the cell's extent has to come
    // from the width functions and not from this scene.
    EXPECT_EQ(disc.size, (ui::Size{0, 0}));
}

TEST_F(SceneBuilderFiguresTest, WidthsComeFromTheSampleTexts) {
    const SceneBuilder builder = makeBuilder(std::nullopt, {});
    // 26 is the badge's 20 and a gap of 6; three digits of the 12-point figure font take 6 each. A
    // unit adds a gap of 3 and its own width, and an empty unit adds neither. In the headline font
    // the digits take 25.5, so 26 + 25.5 + 3 + 5.5 = 60.
    EXPECT_EQ(builder.figureWidth("100", ""), 26 + 18);
    EXPECT_EQ(builder.figureWidth("100", "%"), 26 + 18 + 3 + 5.5);
    EXPECT_EQ(builder.figureWidth("100", "%", ui::PanelFonts::headline(1)), 60);
    // A labelled value has no badge: the 8 is two gaps of 4, one on each side of the number.
    EXPECT_EQ(builder.labeledWidth("Swap", "88.8", "GB"), 8 + 21 + 21 + 10.5);
    // The network sample "888.8" "MB/s" is the widest right-hand figure, also in Chinese.
    EXPECT_EQ(builder.side(), 80);
    EXPECT_EQ(makeBuilder(std::nullopt, allModules).side(), 80);
    speak(Language::zh);
    EXPECT_EQ(makeBuilder(std::nullopt, allModules).side(), 80);
    // The side width has to be measured again at each scale and not multiplied. The gaps scale
    // exactly, 26 to 33.8 and 3 to 3.9, but the unit font is rounded first, so "MB/s" takes 27.5
    // and not 21 * 1.3 = 27.3.
    EXPECT_DOUBLE_EQ(makeBuilder(std::nullopt, {}, 1.3).side(), 33.8 + 39 + 3.9 + 27.5);
}

TEST_F(SceneBuilderFiguresTest, AFigureCellIsABadgeATextAndOneHoverOverBoth) {
    const SceneBuilder builder = makeBuilder(std::nullopt, {M::cpu, M::gpu});
    // 12-pt figures: cap height 8.25 rounds up to 9, so the baseline is 4.5 below the middle.
    const Scene cpu = builder.cpuFigure(10, 30);
    ASSERT_EQ(cpu.texts.size(), 1U);
    EXPECT_EQ(cpu.texts[0].string, "—%");
    EXPECT_EQ(cpu.texts[0].x, 36);
    EXPECT_EQ(cpu.texts[0].baseline, 34.5);
    EXPECT_EQ(cpu.texts[0].font, ui::PanelFonts::figure(1));
    EXPECT_EQ(cpu.texts[0].paint, Paint::ink);
    EXPECT_EQ(cpu.shapes[0].rect, (Rect{10, 20, 20, 20}));
    ASSERT_EQ(cpu.hovers.size(), 1U);
    // The text frame: ascent 11 above the baseline, descent 3 below; 12 wide.
    EXPECT_EQ(cpu.hovers[0].rect, (Rect{10, 20, 26 + 12, 20}).united(Rect{36, 23.5, 12, 14}));
    EXPECT_EQ(cpu.hovers[0].text, "no reading yet");

    EXPECT_EQ(textStrings(builder.gpuFigure(0, 0)), std::vector<std::string>{"—"});
    EXPECT_EQ(textStrings(builder.temperatureFigure(0, 0)), std::vector<std::string>{"—"});
    EXPECT_EQ(textStrings(builder.memoryFigure(true, 0, 0).scene), std::vector<std::string>{"—"});

    const Snapshot snapshot = Snapshot::sample(8, 4, 3);
    const SceneBuilder live = makeBuilder(snapshot, {M::cpu, M::gpu});
    EXPECT_EQ(textStrings(live.cpuFigure(0, 0)), std::vector<std::string>{"42%"});
    EXPECT_EQ(textStrings(live.gpuFigure(0, 0)), std::vector<std::string>{"37%"});
    EXPECT_EQ(live.cpuFigure(0, 0).arcs.size(), 1U);
    EXPECT_EQ(textStrings(live.memoryFigure(true, 0, 0).scene), std::vector<std::string>{"21.5 / 36G"});
    EXPECT_EQ(textStrings(live.memoryFigure(false, 0, 0).scene), std::vector<std::string>{"60%"});
    // The width is room kept for the cell, not the length of the current text: 66 holds eleven
    // characters of 6 where "21.5 / 36G" has ten, and 24 holds four where "60%" has three. A
    // longer reading thus leaves its neighbours in place.
    EXPECT_EQ(live.memoryFigure(true, 0, 0).width, 26 + 66);
    EXPECT_EQ(live.memoryFigure(false, 0, 0).width, 26 + 24);
}

TEST_F(SceneBuilderFiguresTest, MemoryWithNothingInstalledReadsZeroPercent) {
    Snapshot snapshot = Snapshot::sample(8, 4, 3);
    // The reading exists and all its byte counts are zero, so the share must come out as 0 and not
    // as the NaN of 0 / 0. The ring keeps its fraction of 0.0, unlike the missing reading below,
    // which has none.
    snapshot.memory =
        Reading<MemorySample>::of({0, 0, 0, 0, 0, Reading<PressureLevel>::of(PressureLevel::normal)});
    const SceneBuilder builder = makeBuilder(snapshot, {M::memory});
    EXPECT_EQ(textStrings(builder.memoryFigure(false, 0, 0).scene), std::vector<std::string>{"0%"});
    EXPECT_EQ(builder.memoryDial(), Dial::ring(0.0, Paint::normal));
}

TEST_F(SceneBuilderFiguresTest, TheMemoryDialTakesThePressureColour) {
    const Snapshot snapshot = Snapshot::sample(8, 4, 3);
    const double used = snapshot.memory.value()->usedFraction();
    // Each call changes a copy, so no case sees the pressure of the one before, and the expected
    // fraction stays the one taken from the unchanged snapshot.
    auto withPressure = [&](Reading<PressureLevel> pressure) {
        Snapshot copy = snapshot;
        MemorySample memory = *copy.memory.value();
        memory.pressure = std::move(pressure);
        copy.memory = Reading<MemorySample>::of(memory);
        return makeBuilder(copy, {M::memory}).memoryDial();
    };
    EXPECT_EQ(withPressure(Reading<PressureLevel>::of(PressureLevel::normal)),
              Dial::ring(used, Paint::normal));
    EXPECT_EQ(withPressure(Reading<PressureLevel>::of(PressureLevel::warning)),
              Dial::ring(used, Paint::warning));
    EXPECT_EQ(withPressure(Reading<PressureLevel>::of(PressureLevel::critical)),
              Dial::ring(used, Paint::critical));
    // Losing the pressure costs the dial only its colour; the used share is still known. Without
    // the memory reading or without a snapshot the fraction goes too.
    EXPECT_EQ(withPressure(Reading<PressureLevel>::unavailable("no pressure")),
              Dial::ring(used, Paint::secondary));
    EXPECT_EQ(makeBuilder(std::nullopt, {}).memoryDial(), Dial::ring(std::nullopt, Paint::secondary));
    Snapshot noMemory = snapshot;
    noMemory.memory = Reading<MemorySample>::unavailable("no memory statistics");
    EXPECT_EQ(makeBuilder(noMemory, {}).memoryDial(), Dial::ring(std::nullopt, Paint::secondary));
}

TEST_F(SceneBuilderFiguresTest, ARateCellSaysNothingBeforeTheFirstSnapshot) {
    const Glyph down = Glyph::plain(Glyph::Kind::download);
    const Scene none =
        makeBuilder(std::nullopt, {}).shortRate(down, &NetworkSample::downBytesPerSecond, 0, 10);
    EXPECT_EQ(textStrings(none), std::vector<std::string>{"—"});
    EXPECT_EQ(none.hovers[0].text, "");
    EXPECT_EQ(none.shapes[0].kind, ui::ShapeItem::Kind::badge(down, Paint::secondary));

    Snapshot snapshot = Snapshot::sample(8, 4, 3);
    // The glyph and the rate are independent arguments: the number follows the member pointer, so
    // a download glyph can stand beside the upload rate of 188000 bytes per second.
    const Scene live = makeBuilder(snapshot, {}).shortRate(down, &NetworkSample::upBytesPerSecond, 0, 10);
    EXPECT_EQ(textStrings(live), std::vector<std::string>{Format::rate(188000).shortText()});
    // The hover region exists even when its text is empty. In this cell only an unavailable
    // reading fills it, with its reason; the network module differs and also has a text before the
    // first snapshot.
    EXPECT_EQ(live.hovers[0].text, "");
    snapshot.network = Reading<NetworkSample>::unavailable("no interface counters");
    EXPECT_EQ(
        makeBuilder(snapshot, {}).shortRate(down, &NetworkSample::upBytesPerSecond, 0, 10).hovers[0].text,
        "no interface counters");
}

TEST_F(SceneBuilderFiguresTest, TheTemperatureDiscIsThePerformanceColourOnlyForTheClustersSensors) {
    const Scene cluster =
        makeBuilder(sampleWithTemperature(TemperatureSource::cpuCluster), {M::cpu}).temperatureFigure(0, 10);
    EXPECT_EQ(cluster.shapes[0].paint, Paint::performance);
    EXPECT_EQ(textStrings(cluster), std::vector<std::string>{"52°"});
    // The colour follows the sensor's source and not the value, as both samples read 52°. The
    // optional last argument changes the text's font and leaves the disc's colour alone.
    const Scene die = makeBuilder(sampleWithTemperature(TemperatureSource::chipDie), {M::cpu})
                          .temperatureFigure(0, 10, ui::PanelFonts::headline(1));
    EXPECT_EQ(die.shapes[0].paint, Paint::secondary);
    EXPECT_EQ(die.texts[0].font, ui::PanelFonts::headline(1));
}

} // namespace
} // namespace rumo::testing
