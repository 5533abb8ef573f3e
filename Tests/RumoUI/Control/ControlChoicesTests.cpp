// The list rows' menus: entries, check marks, disabled items, where they open, and what a choice reports.
#include "ControlFixture.h"

namespace rumo::ui::test {
namespace {

// The part of a ChoiceItem these tests compare. The defaulted equality covers all three fields, so
// an expected list also fails when just a check mark or a disabled state differs. The braced lists
// below rely on this field order.
struct Entry {
    std::string title;
    bool checked;
    bool enabled;
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Entry.
// A checked, disabled "CPU" prints as "CPU [x] (disabled)".
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << entry.title << (entry.checked ? " [x]" : "") << (entry.enabled ? "" : " (disabled)");
}

// Keeps the order and the count: a separator stays in its place as "---" with its own flags, which
// is why the updates menu below expects it unchecked and enabled.
std::vector<Entry> entries(const std::vector<ChoiceItem>& items) {
    std::vector<Entry> shown;
    for (const ChoiceItem& item : items) {
        shown.push_back({item.separator ? "---" : item.title, item.checked, item.enabled});
    }
    return shown;
}

class ControlChoices : public ControlTest {
protected:
    // An expanded face whose menus answer with the entry `answer` names, recording what they showed.
    std::unique_ptr<ControlFace> expandedFace(ControlPanelState state = {}) {
        auto face = makeFace(std::move(state));
        // Expanded before any menu is asked for, because a collapsed face has no list rows and
        // choose() then opens nothing.
        face->activate(Kind::more);
        // The closure captures the raw pointer, since the unique_ptr itself goes to the caller
        // while the face stays at its address. It reads `answer` through `this` at each
        // presentation, so a test can set a new answer between two activations.
        face->presentMenu = [this, shown = face.get()](const std::vector<ChoiceItem>& items, QPoint at) {
            shownEntries = entries(items);
            shownAt = at;
            // Sampled inside the call, as choosing() is false again once activate() has returned.
            choosingWhileShown = shown->choosing();
            for (std::size_t i = 0; i < items.size(); ++i) {
                // The enabled flag plays no part here, so a disabled entry can be answered too;
                // the face has to refuse it, as the "Memory" step below checks.
                if (items[i].title == answer) {
                    return std::optional<std::size_t>(i);
                }
            }
            return std::optional<std::size_t>();
        };
        return face;
    }

    std::string answer;
    std::vector<Entry> shownEntries;
    QPoint shownAt;
    bool choosingWhileShown = false;
};

TEST_F(ControlChoices, IntervalsAndRowCounts) {
    ControlPanelState state;
    state.config.interval = 2;
    state.config.maxProcesses = 12;
    auto face = expandedFace(state);
    EXPECT_EQ(entries(face->choices(Kind::interval)), (std::vector<Entry>{{"0.5 s", false, true},
                                                                          {"1 s", false, true},
                                                                          {"2 s", true, true},
                                                                          {"5 s", false, true},
                                                                          {"10 s", false, true}}));
    const auto rows = entries(face->choices(Kind::rows));
    ASSERT_EQ(rows.size(), 7u);
    std::vector<std::string> titles;
    for (const Entry& row : rows) {
        titles.push_back(row.title);
        EXPECT_EQ(row.checked, row.title == "12");
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"3", "5", "7", "9", "12", "16", "24"}));

    // `value` is the JSON text of the new setting, so strings carry their quotes and numbers do
    // not.
    struct Case {
        ControlItem row;
        std::string title;
        std::string key;
        std::string value;
    };
    // One face runs through all the cases, so their order decides the values checked after the
    // loop: the interval goes 2, 0.5, 10, 1 and the row count 12, 3, 24.
    const Case cases[] = {
        {Kind::interval, "0.5 s", "interval", "0.5"},
        {Kind::interval, "10 s", "interval", "10"},
        {Kind::interval, "1 s", "interval", "1"},
        {Kind::rows, "3", "maxProcesses", "3"},
        {Kind::rows, "24", "maxProcesses", "24"},
        {Kind::language, "中文", "language", R"("zh")"},
        {Kind::language, "System", "language", R"("auto")"},
        {Kind::updates, "Tell me", "updates", R"("check")"},
        {Kind::updates, "Never check", "updates", R"("off")"},
    };
    for (const Case& c : cases) {
        changes.clear();
        answer = c.title;
        face->activate(c.row);
        ASSERT_EQ(changes.size(), 1u) << c.title;
        EXPECT_EQ(changes[0].key, c.key);
        EXPECT_EQ(changes[0].value, c.value);
        EXPECT_EQ(changes[0].config, face->state().config);
        // Picking "中文" switches the global language, and the following cases look entries up by
        // their English titles. Left in Chinese, the menu would show "跟随系统" and "System" would
        // match nothing.
        Strings::language = Language::en;
    }
    EXPECT_EQ(face->state().config.interval, 1);
    EXPECT_EQ(face->state().config.maxProcesses, 24);
    EXPECT_EQ(face->state().config.updates, UpdateMode::off);
    EXPECT_FALSE(face->choosing());
}

TEST_F(ControlChoices, TheMenuOpensBelowTheRowsRightEndWhileChoosingIsSet) {
    auto face = expandedFace();
    face->activate(Kind::interval);
    EXPECT_TRUE(choosingWhileShown);
    EXPECT_FALSE(face->choosing());
    const Rect row = rowOf(*face, Kind::interval)->frame; // (0, 248, 290, 34)
    // The anchor lies 62 left of the row's right edge, 290 - 62 = 228, and 4 above its bottom, 248
    // + 34 - 4 = 278.
    EXPECT_EQ(ControlFace::menuAnchor(row), Point(228, 278));
    // menuAnchor() works in the face's coordinates, whereas the presenter is given a global point.
    EXPECT_EQ(shownAt, face->mapToGlobal(QPoint(228, 278)));
    // Nothing chosen: nothing changes.
    EXPECT_TRUE(changes.empty());
}

TEST_F(ControlChoices, ChoosingChineseSpeaksChineseBeforeTheChangeIsReported) {
    auto face = expandedFace();
    std::string labelSeen;
    // Replaces the fixture's handler so that the label is read at the moment of the report. Once
    // activate() has returned, the rebuild is done either way and the order could not be told.
    face->onChange = [&](const Config&, const std::string& key, const std::string& value) {
        labelSeen = face->discs().back().label->text().toStdString();
        changes.push_back({key, value, {}});
    };
    answer = "中文";
    face->activate(Kind::language);
    EXPECT_EQ(Strings::language, Language::zh);
    EXPECT_EQ(labelSeen, "更多");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].value, R"("zh")");
    // The face was rebuilt expanded, in the new language.
    EXPECT_TRUE(face->expanded());
    EXPECT_EQ(rowOf(*face, Kind::language)->value->text(), "中文  \u203A");
}

TEST_F(ControlChoices, TheUpdatesMenuEndsWithTheStatusAndTheAction) {
    ControlPanelState state;
    state.config.updates = UpdateMode::check;
    state.updateStatus = "Version 1.2.0 \u00B7 1.3.0 available";
    state.updateAction = "Install 1.3.0";
    auto face = expandedFace(state);
    EXPECT_EQ(entries(face->choices(Kind::updates)),
              (std::vector<Entry>{{"Install automatically", false, true},
                                  {"Tell me", true, true},
                                  {"Never check", false, true},
                                  {"---", false, true},
                                  {"Version 1.2.0 \u00B7 1.3.0 available", false, false},
                                  {"Install 1.3.0", false, true}}));
    answer = "Install 1.3.0";
    // The action entry goes out as a ControlAction; no setting changes, so `changes` stays empty.
    face->activate(Kind::updates);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(actions, std::vector<ControlAction>{ControlAction{ControlAction::Kind::update}});

    // With nothing to report there is no status line; a disabled entry cannot be chosen.
    state.updateStatus.clear();
    state.updateAction = "Check Now";
    face->apply(state);
    // Three modes, the separator and the action: 3 + 1 + 1.
    EXPECT_EQ(entries(face->choices(Kind::updates)).size(), 5u);
    EXPECT_EQ(entries(face->choices(Kind::updates)).back(), (Entry{"Check Now", false, true}));
}

TEST_F(ControlChoices, MenuBarFiguresKeepOneToThree) {
    auto face = expandedFace();
    EXPECT_EQ(entries(face->choices(Kind::shows)),
              (std::vector<Entry>{{"Up to 3", false, false},
                                  {"CPU", true, false}, // the last figure cannot go
                                  {"Memory", false, true},
                                  {"GPU", false, true},
                                  {"Download", false, true},
                                  {"Upload", false, true},
                                  {"Power", false, true}}));
    // The default shows CPU alone, so this makes two figures and the next pick three, the limit.
    answer = "Download";
    face->activate(Kind::shows);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].key, "menuBarShows");
    EXPECT_EQ(changes[0].value, R"(["cpu", "download"])");
    answer = "Power";
    face->activate(Kind::shows);
    EXPECT_EQ(changes.back().value, R"(["cpu", "download", "power"])");
    // Three shown: every unchecked figure is disabled, the checked ones may go.
    EXPECT_EQ(entries(face->choices(Kind::shows)), (std::vector<Entry>{{"Up to 3", false, false},
                                                                       {"CPU", true, true},
                                                                       {"Memory", false, false},
                                                                       {"GPU", false, false},
                                                                       {"Download", true, true},
                                                                       {"Upload", false, false},
                                                                       {"Power", true, true}}));
    answer = "Memory"; // disabled: a presenter that offers it anyway changes nothing
    face->activate(Kind::shows);
    EXPECT_EQ(changes.size(), 2u);
    // With three shown, CPU is no longer the last figure and can go; the other two keep their
    // order.
    answer = "CPU";
    face->activate(Kind::shows);
    EXPECT_EQ(changes.back().value, R"(["download", "power"])");

    // choices() makes its titles when called, so the new language shows without a rebuild.
    Strings::language = Language::zh;
    EXPECT_EQ(face->choices(Kind::shows).front().title, "最多 3 项");
    // Index 4 counts the "Up to 3" heading as 0, then CPU, Memory and GPU.
    EXPECT_EQ(face->choices(Kind::shows)[4].title, "下载");
}

TEST_F(ControlChoices, RowsWithoutAMenuAndFacesWithoutListRowsChooseNothing) {
    auto face = makeFace();
    int menus = 0;
    // Answers with the first entry, so a menu opened by mistake would be counted and could also
    // report a change.
    face->presentMenu = [&](const std::vector<ChoiceItem>&, QPoint) {
        ++menus;
        return std::optional<std::size_t>(0);
    };
    face->choose(Kind::interval); // collapsed: no row shows it
    EXPECT_EQ(menus, 0);
    face->activate(Kind::more);
    face->choose(Kind::file);
    EXPECT_EQ(menus, 0);
    EXPECT_TRUE(face->choices(Kind::login).empty());
    // A default-constructed item names no setting, so picking it reports no change.
    ChoiceItem plain;
    face->picked(plain);
    EXPECT_TRUE(changes.empty());
}

} // namespace
} // namespace rumo::ui::test
