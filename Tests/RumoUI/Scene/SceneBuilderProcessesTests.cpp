// The process module: its sizes, the rows' figures and shares for both sorts, the lookup in the other list,
// the sort toggles and their fallback, the wide form's columns, the card's members and the regions.
// Numbers are the fake measurer's at scale 1 (BuilderFixture.h): a column is 165.5 wide, 197.5 roomy.
#include "RumoUI/Scene/BuilderFixture.h"
#include "RumoUI/Scene/PanelFonts.h"

namespace rumo::testing {
namespace {

using M = ModuleID;
using ui::ClickAction;
using ui::Paint;
using ui::ProcessRow;

constexpr std::uint64_t MiB = 1ull << 20;
constexpr std::uint64_t GiB = 1ull << 30;

// The CPU figure is a percentage of one core, so 300 means three cores busy, and the memory is in
// bytes. Without an app path the row's key comes out as "pid 2" for pid 2; with one, the path
// itself is the key.
ProcessSample process(int pid, std::string name, double cpu, std::uint64_t memory,
                      std::optional<std::string> appPath = std::nullopt) {
    return ProcessSample{pid, std::move(name), cpu, memory, std::move(appPath)};
}

// Four cores ([2, 2]), no CPU reading, 10 GiB of memory used. By CPU: Alpha (only there) and Beta. By
// memory: Beta, Gamma (only there) and Beta again under the same key with other figures.
Snapshot listSnapshot() {
    Snapshot snapshot = Snapshot::sample(2, 2, 0);
    // With no CPU reading, the list itself sets the total that CPU shares are measured against:
    // 300 + 100 = 400, which is also four full cores.
    snapshot.cpu = Reading<CPUSample>::unavailable("no counters");
    MemorySample memory = *snapshot.memory.value();
    // A round total keeps the memory shares easy to check: 1 GiB is a share of 0.1.
    memory.used = 10 * GiB;
    snapshot.memory = Reading<MemorySample>::of(memory);
    ProcessList list;
    list.top = {process(1, "Alpha", 300, 600 * MiB, "/Applications/Alpha.app"),
                process(2, "Beta", 100, 1 * GiB)};
    // The two Beta entries differ in both figures, so a lookup that took the last match instead of
    // the first would show 5.0 G where the tests expect 2.0 G.
    list.byMemory = {process(2, "Beta", 90, 2 * GiB), process(3, "Gamma", 20, 1 * GiB),
                     process(2, "Beta", 10, 5 * GiB)};
    snapshot.processes = Reading<ProcessList>::of(list);
    return snapshot;
}

// The machine shape has to agree with the two-and-two cores of the sample in listSnapshot. The
// sort is a field of the builder and is set before processModule is called, because the rows,
// paint and toggles all depend on it.
SceneBuilder listBuilder(ProcessSort sort, Snapshot snapshot = listSnapshot()) {
    SceneBuilder builder = makeBuilder(std::move(snapshot), {M::processes}, 1, ui::MachineShape(2, 2));
    builder.processSort = sort;
    return builder;
}

class SceneBuilderProcessesTest : public BuilderTest {};

TEST_F(SceneBuilderProcessesTest, SizesFromTheSampleFiguresAndTheCount) {
    // No snapshot is given, so these sizes depend on the arguments alone: a layout can be measured
    // before any reading exists.
    const SceneBuilder builder = makeBuilder(std::nullopt, {M::processes});
    // Rows are 20 high and start 28 apart, so n rows take 28 × (n − 1) + 20: three give 76 and
    // five give 132. The third argument chooses the roomy column, the fourth the wide form.
    EXPECT_EQ(builder.processModule(std::nullopt, 3, false, false).size, (ui::Size{165.5, 20 + 56}));
    EXPECT_EQ(builder.processModule(std::nullopt, 5, true, false).size, (ui::Size{197.5, 132}));
    // A count of 0 still keeps one row's height.
    EXPECT_EQ(builder.processModule(std::nullopt, 0, true, false).size, (ui::Size{197.5, 20}));
    // The wide form: two columns 22 apart under the 28 of the toggles.
    EXPECT_EQ(builder.processModule(std::nullopt, 3, true, true).size, (ui::Size{2 * 197.5 + 22, 28 + 76}));
    // A width passed in replaces the column's own width, here 300 instead of 197.5.
    EXPECT_EQ(builder.processModule(300, 3, true, false).size.width, 300);
}

TEST_F(SceneBuilderProcessesTest, RowsByCPUTakeTheirMemoryFromTheFirstMatchInTheOtherList) {
    const Scene scene = listBuilder(ProcessSort::cpu).processModule(std::nullopt, 3, false, false);
    ASSERT_TRUE(scene.processes.has_value());
    const ui::ProcessRowsItem& item = *scene.processes;
    EXPECT_EQ(item.paint, Paint::performance);
    // Three rows were asked for but the CPU list holds two, and no filler row is added. The
    // assertion also guards the indexing below.
    ASSERT_EQ(item.rows.size(), 2U);
    // CPU total: the larger of 0 (no CPU reading), 300 + 100 and 1. Memory total: 10 GiB used.
    const ProcessRow& alpha = item.rows[0];
    EXPECT_EQ(alpha.key, "/Applications/Alpha.app");
    EXPECT_EQ(alpha.appPath, "/Applications/Alpha.app");
    // 300 of the total of 400 is 75 %. The share keeps the same ratio as a fraction.
    EXPECT_EQ(alpha.value, "75");
    EXPECT_EQ(alpha.unit, "%");
    EXPECT_DOUBLE_EQ(alpha.share, 0.75);
    // Not in the memory list: its own figure.
    EXPECT_EQ(alpha.card.memory, "600");
    EXPECT_EQ(alpha.card.memoryUnit, "M");
    // Both sides are in MiB: 600 over the 10 GiB used, which is 10240 MiB.
    EXPECT_DOUBLE_EQ(alpha.card.memoryShare, 600.0 / 10240);
    const ProcessRow& beta = item.rows[1];
    EXPECT_EQ(beta.key, "pid 2");
    EXPECT_EQ(beta.value, "25");
    EXPECT_DOUBLE_EQ(beta.share, 0.25);
    // The card's CPU figure repeats the row's own when sorting by CPU; the memory figure is the
    // one looked up in the other list.
    EXPECT_EQ(beta.card.cpu, "25");
    EXPECT_EQ(beta.card.memory, "2.0") << "the first Beta of the memory list";
    EXPECT_EQ(beta.card.memoryUnit, "G");
    EXPECT_DOUBLE_EQ(beta.card.memoryShare, 0.2);
}

TEST_F(SceneBuilderProcessesTest, RowsByMemoryShowGigabytesAndTakeTheirCPUFromTheOtherList) {
    const Scene scene = listBuilder(ProcessSort::memory).processModule(std::nullopt, 3, false, false);
    ASSERT_TRUE(scene.processes.has_value());
    const ui::ProcessRowsItem& item = *scene.processes;
    EXPECT_EQ(item.paint, Paint::normal);
    struct Expected {
        std::string value;
        std::string unit;
        double share;
        std::string cpu;
        double cpuShare;
    };
    // CPU shares still use the CPU list's total of 400, not the memory list's sum of 120. Both
    // Beta rows therefore show 100 / 400 = 25 % instead of their own 90 or 10, and Gamma's own 20
    // gives 20 / 400 = 5 %. The two Betas stay separate rows although they share a key.
    const std::vector<Expected> expected{
        {"2.0", "G", 0.2, "25", 0.25},  // Beta: its CPU from the CPU list
        {"1.0", "G", 0.1, "5.0", 0.05}, // Gamma: not in the CPU list, its own 20 %
        {"5.0", "G", 0.5, "25", 0.25},  // the second Beta
    };
    ASSERT_EQ(item.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ProcessRow& row = item.rows[i];
        EXPECT_EQ(row.value, expected[i].value) << i;
        EXPECT_EQ(row.unit, expected[i].unit) << i;
        EXPECT_DOUBLE_EQ(row.share, expected[i].share) << i;
        EXPECT_EQ(row.card.cpu, expected[i].cpu) << i;
        EXPECT_DOUBLE_EQ(row.card.cpuShare, expected[i].cpuShare) << i;
    }
}

TEST_F(SceneBuilderProcessesTest, TheTogglesShowTheEffectiveSortAndAnEmptyMemoryListFallsBackToCPU) {
    Snapshot noMemoryList = listSnapshot();
    ProcessList list = *noMemoryList.processes.value();
    // The CPU list stays filled, so the rows have something to fall back to when memory is asked
    // for.
    list.byMemory.clear();
    noMemoryList.processes = Reading<ProcessList>::of(list);
    struct Case {
        SceneBuilder builder;
        bool memoryOn;
    };
    const std::vector<Case> cases{
        {listBuilder(ProcessSort::cpu), false},
        {listBuilder(ProcessSort::memory), true},
        {listBuilder(ProcessSort::memory, noMemoryList), false},
    };
    for (const Case& c : cases) {
        const Scene scene = c.builder.processModule(std::nullopt, 3, true, true);
        ASSERT_EQ(scene.shapes.size(), 2U);
        // The CPU toggle must be on exactly when the memory toggle is off. In the third case the
        // builder asks for memory, yet CPU is lit, because the toggles follow the sort in effect
        // and not the one requested.
        EXPECT_EQ(scene.shapes[0],
                  (ui::ShapeItem{{0, 0, 20, 20},
                                 Paint::performance,
                                 ui::ShapeItem::Kind::toggle(ui::Glyph::plain(ui::Glyph::Kind::cpu),
                                                             !c.memoryOn, Paint::performance)}));
        EXPECT_EQ(scene.shapes[1],
                  (ui::ShapeItem{{26, 0, 20, 20},
                                 Paint::normal,
                                 ui::ShapeItem::Kind::toggle(ui::Glyph::plain(ui::Glyph::Kind::memory),
                                                             c.memoryOn, Paint::normal)}));
        EXPECT_EQ(scene.processes->paint, c.memoryOn ? Paint::normal : Paint::performance);
        // The toggles' regions come first.
        EXPECT_EQ(scene.hovers[0].rect, (Rect{-3, 0, 26, 20}));
        EXPECT_EQ(scene.hovers[1].text, "Rank processes by memory");
        // The click actions are the same in all three cases: a toggle names its own sort whichever
        // one is in effect, the fallback included.
        EXPECT_EQ(scene.clicks[0], (ui::ClickRegion{{-3, -3, 26, 26}, ClickAction::sort(ProcessSort::cpu)}));
        EXPECT_EQ(scene.clicks[1],
                  (ui::ClickRegion{{23, -3, 26, 26}, ClickAction::sort(ProcessSort::memory)}));
    }
    speak(Language::zh);
    EXPECT_EQ(listBuilder(ProcessSort::cpu).processModule(std::nullopt, 3, true, true).hovers[0].text,
              "按处理器占用排列进程");
}

TEST_F(SceneBuilderProcessesTest, TheWideFormFillsTwoColumnsAndEachRowHasAHoverAndAClick) {
    // Three rows asked for, five processes: up to six fit, five come, three to a column.
    SceneBuilder builder = makeBuilder(Snapshot::sample(8, 4, 5), {M::processes});
    const Scene scene = builder.processModule(std::nullopt, 3, true, true);
    ASSERT_TRUE(scene.processes.has_value());
    const ui::ProcessRowsItem& item = *scene.processes;
    EXPECT_EQ(item.rows.size(), 5U);
    EXPECT_EQ(item.perColumn, 3);
    // The rows begin below the 28 of the toggles and span both columns and the gap: 2 × 197.5 + 22
    // = 417.
    EXPECT_EQ(item.rect, (Rect{0, 28, 417, 76}));
    EXPECT_EQ(item.columnWidth, 197.5);
    EXPECT_EQ(item.columnGap, 22);
    EXPECT_EQ(item.pitch, 28);
    EXPECT_EQ(item.rowHeight, 20);
    // Regions: the two toggles', then a hover and a click per row, grown 4 above and below so they touch.
    ASSERT_EQ(scene.hovers.size(), 2U + 5U);
    ASSERT_EQ(scene.clicks.size(), 2U + 5U);
    // A row's frame is its 20 plus 4 above and 4 below, which equals the pitch of 28, so no dead
    // strip lies between neighbours: the first runs from 24 to 52 and the second starts at 52. The
    // order is down the left column, then down the right, whose x is 197.5 + 22 = 219.5.
    const std::vector<Rect> frames{{0, 24, 197.5, 28},
                                   {0, 52, 197.5, 28},
                                   {0, 80, 197.5, 28},
                                   {219.5, 24, 197.5, 28},
                                   {219.5, 52, 197.5, 28}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The offset of 2 skips the toggles' regions, so region 2 + i belongs to row i. Hover and
        // click must carry the same key as that row, or pointing and clicking would reach
        // different processes.
        const ui::HoverRegion& hover = scene.hovers[2 + i];
        EXPECT_EQ(hover.rect, frames[i]) << i;
        EXPECT_EQ(hover.text, "");
        EXPECT_EQ(hover.processKey, item.rows[i].key);
        EXPECT_EQ(scene.clicks[2 + i], (ui::ClickRegion{frames[i], ClickAction::process(item.rows[i].key)}));
    }
    // One column: as many rows to the column as asked for, whatever came.
    const Scene narrow = builder.processModule(std::nullopt, 5, false, false);
    EXPECT_EQ(narrow.processes->perColumn, 5);
    EXPECT_EQ(narrow.processes->rows.size(), 5U);
    // In one column the count is a hard limit: the same five processes are cut to three, where the
    // wide form above showed all five.
    EXPECT_EQ(builder.processModule(std::nullopt, 3, false, false).processes->rows.size(), 3U);
}

TEST_F(SceneBuilderProcessesTest, TheCardTakesAtMostFourMembersInTheFiguresOfTheSort) {
    Snapshot snapshot = listSnapshot();
    ProcessList list = *snapshot.processes.value();
    // The members' figures rise with their index, so the expected first four are also the
    // smallest. This shows that the card keeps the list's order and does not pick the largest.
    for (int i = 0; i < 7; ++i) {
        list.top[0].members.push_back({"helper " + std::to_string(i), 40.0 * (i + 1), (i + 1) * 100 * MiB});
    }
    // Alpha is copied only after its members are filled in, so both lists carry them. The edited
    // list is itself a copy and has to be put back into the snapshot afterwards.
    list.byMemory.push_back(list.top[0]);
    snapshot.processes = Reading<ProcessList>::of(list);

    // Members are measured against the same CPU total as the rows: 40 of 400 is 10 %, 80 is 20 %.
    const std::vector<ui::ProcessCard::Member> byCPU{
        {"helper 0", "10", "%"}, {"helper 1", "20", "%"}, {"helper 2", "30", "%"}, {"helper 3", "40", "%"}};
    EXPECT_EQ(listBuilder(ProcessSort::cpu, snapshot)
                  .processModule(std::nullopt, 3, false, false)
                  .processes->rows[0]
                  .card.members,
              byCPU);
    const std::vector<ui::ProcessCard::Member> byMemory{{"helper 0", "100", "M"},
                                                        {"helper 1", "200", "M"},
                                                        {"helper 2", "300", "M"},
                                                        {"helper 3", "400", "M"}};
    // Alpha is the fourth of the memory list.
    EXPECT_EQ(listBuilder(ProcessSort::memory, snapshot)
                  .processModule(std::nullopt, 4, false, false)
                  .processes->rows[3]
                  .card.members,
              byMemory);
}

TEST_F(SceneBuilderProcessesTest, WithoutAListADashAndOneHoverOverTheRows) {
    Snapshot snapshot = Snapshot::sample(8, 4, 3);
    snapshot.processes = Reading<ProcessList>::unavailable("the helper is not running");
    const Scene scene = makeBuilder(snapshot, {M::processes}).processModule(std::nullopt, 3, true, true);
    EXPECT_FALSE(scene.processes.has_value());
    ASSERT_EQ(scene.texts.size(), 1U);
    EXPECT_EQ(scene.texts[0].string, "—");
    EXPECT_EQ(scene.texts[0].x, 0);
    // The dash sits in the first row's place: 28 for the toggles, 10 to the middle of a 20-high
    // row, then 4.5 down to the baseline.
    EXPECT_EQ(scene.texts[0].baseline, 28 + 10 + 4.5);
    EXPECT_EQ(scene.texts[0].font, ui::PanelFonts::figureRegular(1));
    EXPECT_EQ(scene.texts[0].paint, Paint::secondary);
    // The hover covers the full area the rows would have taken, and its text is the reason given
    // with the unavailable reading.
    EXPECT_EQ(scene.hovers.back(), (ui::HoverRegion{{0, 28, 417, 76}, "the helper is not running"}));
    EXPECT_EQ(scene.clicks.size(), 2U) << "the toggles still sort";
    // With no snapshot at all there is no such reason, so a general text stands in. The narrow
    // form has no toggles, hence the region starts at y = 0.
    EXPECT_EQ(
        makeBuilder(std::nullopt, {M::processes}).processModule(std::nullopt, 3, false, false).hovers.back(),
        (ui::HoverRegion{{0, 0, 165.5, 76}, "no reading yet"}));
}

} // namespace
} // namespace rumo::testing
