// Scene items are values: the canvas diffs the texts and shapes of two scenes as sets, so equal items
// must hash alike and an item that differs in any one field must be another item.
#include "RumoUI/Scene/Scene.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace rumo;
using namespace rumo::ui;

namespace {

// Checks equality and hash together, because an unordered set finds an item only when both agree:
// two equal items with different hashes could sit in the set side by side.
template <class T> void expectSame(const T& a, const T& b) {
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<T>{}(a), std::hash<T>{}(b));
}

// Different, and hashed apart too: a field left out of the hash would make them collide.
template <class T> void expectDifferent(const T& a, const T& b) {
    EXPECT_NE(a, b);
    // This asks more than an unordered set does, since a set tolerates collisions. It holds for
    // the fixed values used here, not as a promise about arbitrary pairs.
    EXPECT_NE(std::hash<T>{}(a), std::hash<T>{}(b));
}

// The base item that the variants copy, in the order string, x, baseline, width, font, paint.
const TextItem text{"42", 3, 20, 10.5, {12, FontSpec::semibold}, Paint::ink};
const Glyph cpu = Glyph::plain(Glyph::Kind::cpu);

} // namespace

TEST(SceneRecords, TextItemsDifferInEveryField) {
    expectSame(text, TextItem{"42", 3, 20, 10.5, {12, FontSpec::semibold}, Paint::ink});
    // One copy per line below, each changed in a single place, so a failure points at one field. A
    // new field of TextItem needs another copy and a larger count here.
    std::vector<TextItem> variants(6, text);
    variants[0].string = "43";
    variants[1].x = 4;
    variants[2].baseline = 21;
    variants[3].width = 11;
    // The font is a nested value: changing its weight alone shows that both equality and hash look
    // inside it.
    variants[4].font.weight = FontSpec::regular;
    variants[5].paint = Paint::secondary;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        SCOPED_TRACE(i);
        expectDifferent(text, variants[i]);
    }
}

TEST(SceneRecords, SignedZerosAndFlippedRectsAreTheSameItem) {
    // 0.0 and -0.0 compare equal but have different bits, so a hash taken over the raw bits would
    // separate two equal items.
    expectSame(TextItem{"a", 0, 0, 0, {10}, Paint::ink}, TextItem{"a", -0.0, -0.0, -0.0, {10}, Paint::ink});
    // A rect with negative size spans the same area as its flipped form: from 10 back by 4 is 6,
    // so {10, 10, -4, -4} covers {6, 6, 4, 4}. Equality and hash must both treat them as one.
    expectSame(ShapeItem{{10, 10, -4, -4}, Paint::ink, ShapeItem::Kind::circle()},
               ShapeItem{{6, 6, 4, 4}, Paint::ink, ShapeItem::Kind::circle()});
    expectSame(ArcItem{{0, 0, 8, 8}, -0.0, Paint::gpu}, ArcItem{{0, 0, 8, 8}, 0, Paint::gpu});
    expectSame(ShapeItem::Segment{-0.0, Paint::ink}, ShapeItem::Segment{0, Paint::ink});
}

TEST(SceneRecords, ShapeKindsCompareByCaseAndValues) {
    using Kind = ShapeItem::Kind;
    // The base meter has a first paint, two segments and no last paint. The list below departs
    // from it in one respect at a time, then moves on to other kinds.
    Kind meter =
        Kind::meter(Paint::track, {{0.25, Paint::performance}, {0.5, Paint::efficiency}}, std::nullopt);
    expectSame(meter, Kind::meter(Paint::track, {{0.25, Paint::performance}, {0.5, Paint::efficiency}},
                                  std::nullopt));
    // In order: first paint missing, last paint present, one segment fewer, the same segments
    // swapped, and three other kinds. The swapped pair fails if the hash combines segments without
    // regard to their order.
    std::vector<Kind> others = {
        Kind::meter(std::nullopt, {{0.25, Paint::performance}, {0.5, Paint::efficiency}}, std::nullopt),
        Kind::meter(Paint::track, {{0.25, Paint::performance}, {0.5, Paint::efficiency}}, Paint::track),
        Kind::meter(Paint::track, {{0.25, Paint::performance}}, std::nullopt),
        Kind::meter(Paint::track, {{0.5, Paint::efficiency}, {0.25, Paint::performance}}, std::nullopt),
        Kind::badge(cpu, Paint::ink),
        Kind::toggle(cpu, true, Paint::ink),
        Kind::circle(),
    };
    for (std::size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(i);
        expectDifferent(meter, others[i]);
    }
    // Glyph and paint are equal here, so only the flag can tell the two toggles apart.
    expectDifferent(Kind::toggle(cpu, true, Paint::ink), Kind::toggle(cpu, false, Paint::ink));
    expectDifferent(Kind::badge(cpu, Paint::ink), Kind::badge(Glyph::plain(Glyph::Kind::gpu), Paint::ink));
    // A faded paint must stay distinct from the paint it was made from, or a change of fading
    // alone would not show up as a changed item.
    expectDifferent(Kind::badge(cpu, Paint::ink), Kind::badge(cpu, Paint::faded(Paint::ink)));
}

TEST(SceneRecords, TheCanvasSetDifferenceFindsOnlyTheChangedItems) {
    TextItem moved = text;
    // Moves the baseline from 20 to 21 and leaves the rest alone, the smallest change that must
    // produce a new item.
    moved.baseline += 1;
    TextItem added{"%", 20, 20, 6, {12, FontSpec::semibold}, Paint::secondary};
    std::unordered_set<TextItem> old{text, added};
    // The same item is given twice, and the set keeps one, hence the size of 2 below.
    std::unordered_set<TextItem> next{moved, added, added};
    std::vector<TextItem> gone;
    for (const TextItem& item : old) {
        if (!next.contains(item)) {
            gone.push_back(item);
        }
    }
    EXPECT_EQ(next.size(), 2u);
    // The moved text counts as gone in its old form, while the unchanged "%" item is found in both
    // sets and stays out of the list.
    EXPECT_EQ(gone, std::vector<TextItem>{text});
}

TEST(SceneRecords, ProcessRowsAndCardsDifferInEveryField) {
    ProcessCard card{.name = "Files",
                     .appPath = "/opt/Files.app",
                     .cpu = "3",
                     .cpuShare = 0.03,
                     .memory = "120",
                     .memoryUnit = "MB",
                     .memoryShare = 0.01,
                     .members = {{"files", "3", "%"}}};
    // The row holds its own copy of the card, so a change inside the card must also make the row a
    // different value.
    ProcessRow row{.key = "/opt/Files.app",
                   .name = "Files",
                   .appPath = "/opt/Files.app",
                   .value = "3",
                   .unit = "%",
                   .share = 0.03,
                   .card = card};
    expectSame(row, ProcessRow(row));

    std::vector<ProcessCard> cards(8, card);
    cards[0].name = "Other";
    // A missing path is a value of its own, and must differ from a present one.
    cards[1].appPath = std::nullopt;
    cards[2].cpu = "4";
    cards[3].cpuShare = 0.04;
    cards[4].memory = "121";
    cards[5].memoryUnit = "GB";
    cards[6].memoryShare = 0.02;
    // Reaches into the member list: comparing only the number of members would miss this.
    cards[7].members[0].unit = "MB";
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        expectDifferent(card, cards[i]);
    }

    std::vector<ProcessRow> rows(7, row);
    rows[0].key = "pid 7";
    rows[1].name = "files";
    rows[2].appPath = std::nullopt;
    rows[3].value = "4";
    rows[4].unit = "MB";
    rows[5].share = 0.04;
    // The row's own fields are untouched here, so the difference can come only from the nested
    // card.
    rows[6].card.members.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        expectDifferent(row, rows[i]);
    }
}

TEST(SceneRecords, ClickActionsCompareByCaseAndValue) {
    expectSame(ClickAction::sort(ProcessSort::cpu), ClickAction::sort(ProcessSort::cpu));
    expectDifferent(ClickAction::sort(ProcessSort::cpu), ClickAction::sort(ProcessSort::memory));
    expectDifferent(ClickAction::process("pid 1"), ClickAction::process("pid 2"));
    // Both actions refer to "cpu", one as a sort column and one as a process key, so it is the
    // case that separates them.
    expectDifferent(ClickAction::sort(ProcessSort::cpu), ClickAction::process("cpu"));
}
