// Hit tests, the process-row grid, text frames and merging scenes.
#include "RumoUI/Scene/Scene.h"
#include "Support/FakeMeasurer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rumo;
using namespace rumo::ui;
using rumo::testing::UsingFakeMeasurer;

namespace {

ClickRegion clickOn(Rect rect, const std::string& key) {
    return {rect, ClickAction::process(key)};
}

// Turns a hit test into the key of the region that was hit, or nothing on a miss, so that tests
// can compare plain strings.
std::optional<std::string> clickedKey(const Scene& scene, Point at) {
    std::optional<ClickRegion> region = scene.click(at);
    if (!region) {
        return std::nullopt;
    }
    // std::get throws if the action is not a process click, so this helper suits only scenes whose
    // clicks come from clickOn.
    return std::get<ClickAction::Process>(region->action.value).key;
}

// The displayed number is the id plus one, so core(0) and core(1) differ in both and cannot be
// mistaken for each other.
CoreSample core(int id) {
    return {id, 0, CoreTier::performance, id + 1, 0.5, Reading<double>::of(2000)};
}

// Builds a grid with one row, three rows per column and a pitch of 24: rows 20 high with 4 between
// them. Tests override perColumn where they need another layout.
ProcessRowsItem rowsAt(Rect rect) {
    ProcessRow row{
        .key = "pid 1", .name = "one", .value = "5", .unit = "%", .share = 0.05, .card = {.name = "one"}};
    return {.rect = rect,
            .rows = {row},
            .perColumn = 3,
            .rowHeight = 20,
            .columnWidth = 100,
            .columnGap = 8,
            .pitch = 24,
            .paint = Paint::ink};
}

} // namespace

TEST(Scene, TheEmptySceneHasNoSizeAndNothingToHit) {
    Scene scene;
    EXPECT_EQ(scene.size, Size());
    EXPECT_TRUE(scene.texts.empty() && scene.shapes.empty() && scene.arcs.empty());
    EXPECT_FALSE(scene.bars || scene.gpuBar || scene.processes);
    EXPECT_FALSE(scene.click({0, 0}));
    EXPECT_FALSE(scene.hover({0, 0}));
}

TEST(Scene, RegionsOwnTheirLeftAndTopEdgesButNotTheRightAndBottom) {
    Scene scene;
    // "right" comes before "left" on purpose of the edge case: the later region wins an overlap,
    // so if "left" included its right edge it would take the point {10, 5}.
    scene.clicks = {clickOn({10, 0, 10, 10}, "right"), clickOn({0, 0, 10, 10}, "left")};
    scene.clicks.push_back(clickOn({0, 10, 10, 10}, "below"));
    struct Case {
        Point at;
        std::optional<std::string> key;
    };
    std::vector<Case> cases = {
        {{0, 0}, "left"},           // top-left corner
        {{9.999, 9.999}, "left"},   // just inside the far corner
        {{10, 5}, "right"},         // the shared edge is the right region's left edge
        {{5, 10}, "below"},         // the shared edge is the lower region's top edge
        {{20, 5}, std::nullopt},    // the right edge of the right region
        {{5, 20}, std::nullopt},    // the bottom edge of the lower region
        {{-0.001, 5}, std::nullopt} // left of everything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        EXPECT_EQ(clickedKey(scene, c.at), c.key);
    }
}

TEST(Scene, TheRegionAddedLastWinsWhereRegionsOverlap) {
    Scene scene;
    scene.clicks = {clickOn({0, 0, 100, 100}, "under"), clickOn({40, 40, 20, 20}, "over")};
    // The hover regions are listed in the opposite order to the clicks, which shows that position
    // in the list decides, not size.
    scene.hovers = {{.rect = {40, 40, 20, 20}, .text = "over"}, {.rect = {0, 0, 100, 100}, .text = "under"}};
    EXPECT_EQ(clickedKey(scene, {50, 50}), "over");
    EXPECT_EQ(clickedKey(scene, {10, 10}), "under");
    EXPECT_EQ(scene.hover({50, 50})->text, "under"); // here the big region came later
    EXPECT_EQ(scene.hover({99, 99})->text, "under");
}

TEST(Scene, RowsFillEachColumnFromTopToBottom) {
    // The grid starts at the origin, so the expected frames are pure offsets.
    ProcessRowsItem grid = rowsAt({0, 0, 300, 100});
    struct Case {
        int perColumn;
        int index;
        Rect frame;
    };
    // A row's column is index / perColumn and its place in the column is the remainder. For {5, 7}
    // that is column 1, row 2: x = 1 * (100 + 8) = 108 and y = 2 * 24 = 48. The frame is as high
    // as the row, 20, not the pitch. Frames are not clipped to the grid: row 4 ends at 116 in a
    // grid 100 high.
    std::vector<Case> cases = {
        {5, 0, {0, 0, 100, 20}},    {5, 4, {0, 96, 100, 20}},  {5, 7, {108, 48, 100, 20}}, // column 1, row 2
        {0, 3, {324, 0, 100, 20}}, // below 1 every row is a column of its own
        {-2, 1, {108, 0, 100, 20}}, {1, 2, {216, 0, 100, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.perColumn) + " per column, row " + std::to_string(c.index));
        grid.perColumn = c.perColumn;
        EXPECT_EQ(grid.frame(c.index), c.frame);
    }
}

TEST(Scene, ATextFrameReachesFromTheAscentToTheDescent) {
    UsingFakeMeasurer fake; // size 10: ascent 8.75 and descent 2.5, rounded up
    TextItem text{.string = "42",
                  .x = 3,
                  .baseline = 20,
                  .width = 10.5,
                  .font = {10, FontSpec::semibold},
                  .paint = Paint::ink};
    // The ascent rounds up to 9 and the descent to 3, so the top is 20 - 9 = 11 and the height 9 +
    // 3 = 12. Left edge and width come straight from the item.
    EXPECT_EQ(text.frame(), Rect(3, 11, 10.5, 12));
}

TEST(Scene, AppendingMovesEveryPositionAndKeepsTheOrder) {
    Scene receiver;
    receiver.size = {50, 60};
    receiver.texts = {{"own", 1, 2, 3, {10}, Paint::ink}};
    receiver.clicks = {clickOn({0, 0, 5, 5}, "own")};

    Scene part;
    // An absurd size, so that any influence of the part's size on the receiver would be plain.
    part.size = {999, 999};
    part.texts = {{"a", 1, 2, 5, {10}, Paint::ink}, {"b", 3, 4, 5, {10}, Paint::secondary}};
    part.shapes = {{{1, 1, 4, 4}, Paint::track, ShapeItem::Kind::circle()}};
    part.arcs = {{{0, 0, 8, 8}, 0.5, Paint::gpu}};
    // Two regions, because their relative order must survive: the hit test depends on which was
    // added last.
    part.clicks = {clickOn({2, 2, 3, 3}, "first"), clickOn({6, 6, 3, 3}, "second")};
    part.hovers = {{.rect = {1, 2, 3, 4}, .text = "t", .coreIndex = 0}};
    part.bars = BarsItem{.rect = {0, 0, 30, 10}, .cores = {core(0), core(1)}, .gap = 2};
    part.gpuBar = BarsItem{.rect = {0, 12, 30, 4}, .cores = {core(0)}, .paint = Paint::gpu};
    part.processes = rowsAt({0, 20, 200, 40});

    // The offset differs in x and y, so swapping the two would be caught.
    receiver.append(part, {10, 20});

    EXPECT_EQ(receiver.size, Size(50, 60));
    ASSERT_EQ(receiver.texts.size(), 3u);
    EXPECT_EQ(receiver.texts[0].string, "own");
    EXPECT_EQ(receiver.texts[1].x, 11);
    EXPECT_EQ(receiver.texts[1].baseline, 22);
    // Only positions move; the measured width belongs to the text and stays 5.
    EXPECT_EQ(receiver.texts[1].width, 5);
    EXPECT_EQ(receiver.texts[2].string, "b");
    EXPECT_EQ(receiver.shapes.at(0).rect, Rect(11, 21, 4, 4));
    EXPECT_EQ(receiver.arcs.at(0).rect, Rect(10, 20, 8, 8));
    ASSERT_EQ(receiver.clicks.size(), 3u);
    EXPECT_EQ(receiver.clicks[1], clickOn({12, 22, 3, 3}, "first"));
    EXPECT_EQ(receiver.clicks[2], clickOn({16, 26, 3, 3}, "second"));
    EXPECT_EQ(receiver.hovers.at(0).rect, Rect(11, 22, 3, 4));
    EXPECT_EQ(receiver.hovers.at(0).coreIndex, 0);
    EXPECT_EQ(receiver.bars->rect, Rect(10, 20, 30, 10));
    EXPECT_EQ(receiver.bars->cores, part.bars->cores);
    EXPECT_EQ(receiver.gpuBar->rect, Rect(10, 32, 30, 4));
    EXPECT_EQ(receiver.processes->rect, Rect(10, 40, 200, 40));
    EXPECT_EQ(receiver.processes->rows, part.processes->rows); // rows stay relative to the grid
    // Row frames are counted from the grid's own corner, so moving the grid's rect must leave them
    // unchanged. Adding the offset here too would shift the rows twice.
    EXPECT_EQ(receiver.processes->frame(0), part.processes->frame(0));
}

TEST(Scene, AppendingReplacesBarsAndRowsOnlyWhereTheOtherSceneHasThem) {
    Scene receiver;
    receiver.bars = BarsItem{.rect = {0, 0, 10, 10}, .cores = {core(0)}};
    receiver.gpuBar = BarsItem{.rect = {0, 0, 4, 10}};
    receiver.processes = rowsAt({0, 0, 100, 100});
    // A full copy, taken before any append, that the later checks compare against.
    Scene before = receiver;

    // The offset is not zero, so this also shows that it applies to the appended items and never
    // to what the receiver already holds.
    receiver.append(Scene(), {5, 5});
    EXPECT_EQ(receiver, before);

    Scene withBars;
    withBars.bars = BarsItem{.rect = {0, 0, 20, 10}, .cores = {core(0), core(1)}};
    receiver.append(withBars, {5, 5});
    EXPECT_EQ(receiver.bars->rect, Rect(5, 5, 20, 10));
    EXPECT_EQ(receiver.bars->cores.size(), 2u);
    // The appended scene has bars but neither of these two, and their absence must not clear the
    // receiver's.
    EXPECT_EQ(receiver.gpuBar, before.gpuBar);
    EXPECT_EQ(receiver.processes, before.processes);

    Scene later;
    later.bars = BarsItem{.rect = {0, 0, 1, 1}};
    receiver.append(later, {0, 0});
    EXPECT_EQ(receiver.bars->rect, Rect(0, 0, 1, 1)); // the last appended wins
}
