// The face's build: discs in their order and geometry, the process and list rows, the heights, the icons,
// the row values and their widths (over the fake measurer), and the states painting shows.
#include "ControlFixture.h"

#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Theme/PanelStyle.h"

namespace rumo::ui::test {
namespace {

namespace L = ControlLayout;

std::vector<std::string> labels(const ControlFace& face) {
    std::vector<std::string> texts;
    for (const auto& disc : face.discs()) {
        texts.push_back(disc.label->text().toStdString());
    }
    return texts;
}

using ControlFaceLayout = ControlTest;

TEST_F(ControlFaceLayout, TheDefaultFaceHasFifteenDiscsInThreeRowsAndIs222High) {
    auto face = makeFace();
    // The last row of discs starts at 22 + 2 * 66 = 154, its labels end at 154 + 36 + 14 = 204,
    // and 18 points of margin make 222.
    EXPECT_EQ(face->faceHeight(), 222);
    EXPECT_EQ(face->sizeHint(), QSize(290, 222));
    EXPECT_TRUE(face->rows().empty());
    EXPECT_EQ(labels(*face), (std::vector<std::string>{"Memory", "Network", "GPU", "Power", "Processes",
                                                       "On Top", "Menu Bar", "Smooth", "Hide", "Quit", "Sea",
                                                       "Graphite", "Warm", "Resize", "More"}));
    ASSERT_EQ(face->discs().size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        const auto& disc = face->discs()[i];
        // Column and row come from the integer remainder and quotient, taken before the conversion
        // to double. Disc 7 is in column 2 of row 1, at (130, 88).
        const double x = 22 + 54.0 * double(i % 5);
        const double y = 22 + 66.0 * double(i / 5);
        EXPECT_EQ(disc.layer->frame(), Rect(x, y, 30, 30)) << i;
        // The cell is the area that answers the pointer. At 54 wide it meets the next column's
        // without a gap; at 60 high it leaves 6 of the 66-point row step free.
        EXPECT_EQ(disc.cell, Rect(x - 12, y - 6, 54, 60)) << i;
        // Wider than the column step by 8, so neighbouring label frames overlap; x - 16 + 31 keeps
        // the label centred on its disc.
        EXPECT_EQ(disc.label->frame(), Rect(x - 16, y + 36, 62, 14)) << i;
        EXPECT_EQ(disc.base->cornerRadius(), 15);
        if (disc.glyph) {
            EXPECT_EQ(disc.glyph->frame(), Rect(7.5, 7.5, 15, 15));
        }
    }
    // The ring sits around Sea, under every disc.
    EXPECT_EQ(face->ring().position(), Point(37, 169));
    // Sea is the first disc of the third row, centred at 22 + 15 = 37 and 154 + 15 = 169. The
    // ring's 36 points reach 3 beyond the 30-point disc on each side.
    EXPECT_EQ(face->ring().bounds(), Rect(0, 0, 36, 36));
    EXPECT_EQ(face->ring().lineWidth(), 2);
    EXPECT_EQ(face->root().sublayers().front().get(), &face->ring());
}

TEST_F(ControlFaceLayout, ProcessRowsStandAboveTheGridAndForceEndIsCritical) {
    auto face = makeFace({}, ControlProcessContext{"Safari", 4242});
    // The three rows add 10 + 3 * 34 = 112 to the height, 222 + 112 = 334, and move the grid down
    // by as much: 22 + 112 = 134.
    EXPECT_EQ(face->faceHeight(), 334);
    EXPECT_EQ(face->discs().front().layer->frame(), Rect(22, 134, 30, 30));
    ASSERT_EQ(face->rows().size(), 3u);
    const double tops[] = {10, 44, 78};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& row = face->rows()[i];
        EXPECT_EQ(row.item, L::processRows[i]);
        EXPECT_EQ(row.frame, Rect(0, tops[i], 290, 34));
        // The highlight is inset by 12 at the sides and by 1 above and below, so it is 290 - 24 =
        // 266 wide and 34 - 2 = 32 high.
        EXPECT_EQ(row.highlight->frame(), Rect(12, tops[i] + 1, 266, 32));
        EXPECT_EQ(row.highlight->cornerRadius(), 8);
    }
    EXPECT_EQ(face->rows()[0].title->text(), "Safari");
    EXPECT_EQ(face->rows()[0].value->text(), "PID 4242");
    EXPECT_EQ(face->rows()[2].title->text(), "Force End");
    EXPECT_EQ(face->rows()[2].title->foregroundColor(), PanelStyle::criticalColor.resolved());
    EXPECT_EQ(face->rows()[1].title->foregroundColor(), PanelStyle::inkColor.resolved());
}

TEST_F(ControlFaceLayout, ExpandedListRowsFollowTheGridWithAndWithoutProcessRows) {
    for (bool process : {false, true}) {
        std::optional<ControlProcessContext> context;
        if (process) {
            context = ControlProcessContext{"zsh", 7};
        }
        auto face = makeFace({}, context);
        face->activate(Kind::more);
        // The counter belongs to the fixture and runs on through the loop, so the second pass
        // expects 2.
        EXPECT_EQ(resizes, process ? 2 : 1);
        // The list starts at 214, 8 points above the collapsed height; seven rows of 34 end at
        // 452, and 18 below them make 470. The process rows move all of it by 112: 326 and 582.
        EXPECT_EQ(face->faceHeight(), process ? 582 : 470);
        const double first = process ? 326 : 214;
        std::vector<ControlItem> listed;
        for (const auto& row : face->rows()) {
            // With a context, rows() also holds the three process rows; they are skipped so that
            // `listed` counts list rows alone, and its size before the push is the current row's
            // index.
            if (std::find(L::listed.begin(), L::listed.end(), row.item) != L::listed.end()) {
                EXPECT_EQ(row.frame, Rect(0, first + 34.0 * double(listed.size()), 290, 34));
                listed.push_back(row.item);
            }
        }
        EXPECT_EQ(listed, std::vector<ControlItem>(L::listed.begin(), L::listed.end()));
        // The last list row ends 18 points above the face's bottom edge.
        EXPECT_EQ(face->rows().back().frame.maxY() + 18, face->faceHeight());
    }
}

TEST_F(ControlFaceLayout, ALongProcessNameIsShortenedAndThePidStaysWhole) {
    auto face = makeFace({}, ControlProcessContext{std::string(80, 'w'), 123456});
    const auto& row = face->rows()[0];
    // Fake widths: 6 per character at 12 points, so "PID 123456" is 60 wide.
    const double title = 246 - 60 - 12;
    EXPECT_EQ(row.title->frame().width, title);
    EXPECT_EQ(row.title->truncation(), TextLayer::Truncation::middle);
    // The value ends at 22 + 174 + 12 + 60 = 268, the inner right edge. Its y and height are taken
    // from the row itself, so this checks the horizontal fit alone.
    EXPECT_EQ(row.value->frame(), Rect(22 + title + 12, row.value->frame().y, 60, row.value->frame().height));
    EXPECT_EQ(row.value->alignment(), TextLayer::Alignment::right);

    // A short title keeps its own width; the value takes the rest.
    auto plain = makeFace({}, ControlProcessContext{"zsh", 1});
    const auto& end = plain->rows()[1];
    const double endWidth = std::ceil(testing::FakeMeasurer::width("End", 13)); // 19.5 -> 20
    // The title's frame is the full 246, though the value's is counted from the width of the text:
    // "End" is 20, so the value starts at 22 + 20 + 12 = 54 and is 214 wide. The two frames
    // overlap.
    EXPECT_EQ(end.title->frame().width, 246);
    EXPECT_EQ(end.value->frame().x, 22 + endWidth + 12);
    EXPECT_EQ(end.value->frame().width, 246 - endWidth - 12);
    // Text layers are as high as their font and centred on the row (fake: 13 x 7/8 and 13 x 1/4, each
    // rounded up by the typesetter).
    EXPECT_EQ(end.title->frame().height, 16);
    EXPECT_EQ(end.title->frame().y, 44 + (34 - 16) / 2.0);
}

TEST_F(ControlFaceLayout, RowValuesInBothLanguages) {
    ControlPanelState state;
    state.config.interval = 0.5;
    state.config.maxProcesses = 12;
    // The configured language sets what the language row says, "中文" in both columns; the wording
    // of the other rows follows Strings::language, which the loop switches.
    state.config.language = Language::zh;
    state.config.updates = UpdateMode::check;
    state.loginItem = LoginItemState::needsApproval;
    struct Case {
        ControlItem item;
        std::string english;
        std::string chinese;
    };
    const Case cases[] = {
        {Kind::shows, "CPU  \u203A", "CPU  \u203A"},
        {Kind::interval, "0.5 s  \u203A", "0.5 秒  \u203A"},
        {Kind::rows, "12  \u203A", "12  \u203A"},
        {Kind::language, "中文  \u203A", "中文  \u203A"},
        {Kind::updates, "Tell me  \u203A", "仅提示  \u203A"},
        {Kind::login, "Needs approval  \u2197", "待允许  \u2197"},
        {Kind::file, "\u2197", "\u2197"},
        {Kind::end, "", ""},
        {Kind::process, "", ""},
        {Kind::quit, "", ""},
    };
    // Built once: value() puts its text together on each call, so switching the language needs no
    // rebuild.
    auto face = makeFace(state);
    for (const Case& c : cases) {
        Strings::language = Language::en;
        EXPECT_EQ(face->value(c.item), c.english);
        Strings::language = Language::zh;
        EXPECT_EQ(face->value(c.item), c.chinese);
    }
    Strings::language = Language::en;
    // One figure is named in the row; with two the name gives way to the bare chevron, as icons
    // then stand for them.
    state.config.menuBarShows = {MenuBarMetric::memory};
    face->apply(state);
    EXPECT_EQ(face->value(Kind::shows), "Memory  \u203A");
    state.config.menuBarShows = {MenuBarMetric::cpu, MenuBarMetric::download};
    face->apply(state);
    EXPECT_EQ(face->value(Kind::shows), "\u203A");
    state.config.language = Language::en;
    state.config.interval = 10;
    face->apply(state);
    EXPECT_EQ(face->value(Kind::language), "English  \u203A");
    EXPECT_EQ(face->value(Kind::interval), "10 s  \u203A");
}

TEST_F(ControlFaceLayout, EveryLabelInChinese) {
    // Set before the face is made, because the label and title layers take their text during the
    // build.
    Strings::language = Language::zh;
    auto face = makeFace({}, ControlProcessContext{"Finder", 1});
    face->activate(Kind::more);
    EXPECT_EQ(labels(*face),
              (std::vector<std::string>{"内存", "网络", "GPU", "功耗", "进程", "置顶", "菜单栏", "平滑",
                                        "收起", "退出", "海", "石墨", "暖", "调整大小", "更多"}));
    std::vector<std::string> titles;
    for (const auto& row : face->rows()) {
        titles.push_back(row.title->text().toStdString());
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Finder", "结束", "强制结束", "菜单栏显示", "刷新间隔",
                                        "进程行数上限", "语言", "更新", "登录时打开", "打开设置文件"}));
    ControlPanelState hidden;
    hidden.panelVisible = false;
    face->apply(hidden);
    // With the panel hidden the same disc offers to show it; label() reads both that state and the
    // language when called.
    EXPECT_EQ(face->label(Kind::panel), "显示");
    Strings::language = Language::en;
    EXPECT_EQ(face->label(Kind::panel), "Show");
    // The language names read the same in both languages, "System" does not.
    for (Language language : {Language::en, Language::zh}) {
        Strings::language = language;
        EXPECT_EQ(ControlFace::name(Language::en), "English");
        EXPECT_EQ(ControlFace::name(Language::zh), "中文");
    }
    // The loop above ends on Chinese, and these three checks depend on it.
    EXPECT_EQ(ControlFace::name(Language::automatic), "跟随系统");
    EXPECT_EQ(ControlFace::name(UpdateMode::install), "自动安装");
    EXPECT_EQ(ControlFace::name(UpdateMode::off), "不检查");
}

TEST_F(ControlFaceLayout, LoginValuesByState) {
    struct Case {
        LoginItemState state;
        std::string english;
        std::string chinese;
    };
    const Case cases[] = {
        {LoginItemState::notInstalled, "Move to Applications first", "需先移到“应用程序”"},
        {LoginItemState::off, "Off", "关"},
        {LoginItemState::on, "On", "开"},
        {LoginItemState::needsApproval, "Needs approval  \u2197", "待允许  \u2197"},
        {LoginItemState::unknown, "Unavailable", "不可用"},
    };
    for (const Case& c : cases) {
        ControlPanelState state;
        state.loginItem = c.state;
        auto face = makeFace(state);
        Strings::language = Language::en;
        EXPECT_EQ(face->loginValue(), c.english);
        Strings::language = Language::zh;
        EXPECT_EQ(face->loginValue(), c.chinese);
    }
}

TEST_F(ControlFaceLayout, TheUpdateStatusStandsBesideTheModeOnlyWhenBothFit) {
    ControlPanelState state;
    state.config.updates = UpdateMode::check;
    auto face = makeFace(state);
    EXPECT_EQ(face->updatesValue(), "Tell me");

    // Room: 246 - "Updates" (7 x 6.5 = 45.5) - 12 = 188.5 at 6 points a character: 31 characters with the
    // suffix, so the status may have 31 - 3 - 7 ("Tell me") - 3 (" · ") = 18.
    state.updateStatus = std::string(18, 'x');
    face->apply(state);
    EXPECT_EQ(face->updatesValue(), "Tell me \u00B7 " + state.updateStatus);
    // One more makes 192, which no longer fits, so the mode is dropped and the status stands
    // alone.
    state.updateStatus = std::string(19, 'x');
    face->apply(state);
    EXPECT_EQ(face->updatesValue(), state.updateStatus);
}

TEST_F(ControlFaceLayout, SecondsAndTrimmedNumbers) {
    EXPECT_EQ(ControlFace::trim(1), "1");
    EXPECT_EQ(ControlFace::trim(10), "10");
    EXPECT_EQ(ControlFace::trim(0.5), "0.5");
    EXPECT_EQ(ControlFace::trim(2.25), "2.25");
    EXPECT_EQ(ControlFace::trim(100000), "100000");
    EXPECT_EQ(ControlFace::trim(-0.0), "0");
    EXPECT_EQ(ControlFace::seconds(2), "2 s");
    Strings::language = Language::zh;
    EXPECT_EQ(ControlFace::seconds(0.5), "0.5 秒");
}

TEST_F(ControlFaceLayout, MenuBarFiguresShowTheirIconsBeforeALoneChevron) {
    ControlPanelState state;
    state.config.menuBarShows = {MenuBarMetric::cpu, MenuBarMetric::memory, MenuBarMetric::power};
    auto face = makeFace(state);
    face->activate(Kind::more);
    // rowOf() returns a pointer into the current build. It is used up to the next apply() and the
    // row is looked up again after it.
    const auto* shows = rowOf(*face, Kind::shows);
    ASSERT_NE(shows, nullptr);
    ASSERT_TRUE(shows->glyphs);
    EXPECT_EQ(shows->value->text(), "\u203A");
    // Icons 13.5 + 12.5 + the bolt's width, 8 apart, right-aligned before the suffix (18 wide here).
    const Rect frame = shows->glyphs->frame();
    EXPECT_EQ(frame.height, 15);
    // 268 is the inner right edge and 268 - 18 = 250 the start of the suffix; 3 points of slack
    // are allowed. The lower bound takes 13.5 and 12.5 for two icons, at most 12 for the bolt, two
    // gaps of 8 and 2 of slack, so x is at least 194.
    EXPECT_LE(frame.maxX(), 268 - 18 + 3);
    EXPECT_GE(frame.x, 268 - 18 - 13.5 - 12.5 - 12 - 16 - 2);
    EXPECT_FALSE(shows->glyphs->contents().isNull());
    EXPECT_EQ(shows->glyphs->contents().devicePixelRatio(), face->buildScale());
    // Checks that the layer hangs in the face's tree; being held by the row alone would not get it
    // painted.
    EXPECT_NE(std::find(face->root().sublayers().begin(), face->root().sublayers().end(), shows->glyphs),
              face->root().sublayers().end());

    state.config.menuBarShows = {MenuBarMetric::gpu};
    face->apply(state);
    EXPECT_FALSE(rowOf(*face, Kind::shows)->glyphs);
    EXPECT_EQ(rowOf(*face, Kind::shows)->value->text(), "GPU  \u203A");
}

// Opacity, scale and colours as painting left them (no animation runs after a build).
TEST_F(ControlFaceLayout, PaintingShowsOnOffHoveredAndDimmed) {
    ControlPanelState state;
    state.config.hidden = {ModuleID::power};
    // Network is listed and so switched on, yet unreadable below; Power is readable but hidden.
    // Their looks differ: the unreadable icon drops to 0.35, the hidden one stays at 1.
    state.config.modules = {ModuleID::cpu, ModuleID::memory, ModuleID::network, ModuleID::processes};
    state.config.menuBar = false;
    state.unreadable = {ModuleID::network};
    state.loginItem = LoginItemState::notInstalled;
    auto face = makeFace(state, ControlProcessContext{"launchd", 1, "Protected by the system"});
    face->activate(Kind::more);

    const auto& memory = discOf(*face, ControlItem::module(ModuleID::memory));
    EXPECT_EQ(memory.fill->scale(), 1);
    EXPECT_EQ(memory.fill->opacity(), 1);
    // The icon is a mask filled with its background colour, which is why its ink is checked
    // through backgroundColor().
    EXPECT_EQ(memory.glyph->backgroundColor(), PanelStyle::toggleInkColor.resolved());
    EXPECT_EQ(memory.label->foregroundColor(), PanelStyle::inkColor.resolved());
    const QColor sea = PanelStyle::dynamic(PanelStyle::colors(PaletteID::sea).performance.light,
                                           PanelStyle::colors(PaletteID::sea).performance.dark)
                           .resolved();
    EXPECT_EQ(memory.fill->backgroundColor(), sea);

    // Shown but unreadable: never lit, the icon dimmed.
    const auto& network = discOf(*face, ControlItem::module(ModuleID::network));
    EXPECT_EQ(network.fill->scale(), 0);
    EXPECT_EQ(network.fill->opacity(), 0);
    EXPECT_EQ(network.glyph->opacity(), 0.35);
    EXPECT_EQ(network.glyph->backgroundColor(), PanelStyle::secondaryColor.resolved());

    const auto& power = discOf(*face, ControlItem::module(ModuleID::power));
    EXPECT_EQ(power.fill->opacity(), 0);
    EXPECT_EQ(power.glyph->opacity(), 1);
    EXPECT_EQ(power.label->foregroundColor(), PanelStyle::secondaryColor.resolved());
    EXPECT_EQ(power.base->backgroundColor(), PanelStyle::controlDiscColor.resolved());

    // The current palette's label is strong, the others are not.
    EXPECT_EQ(discOf(*face, ControlItem::palette(PaletteID::sea)).label->foregroundColor(),
              PanelStyle::inkColor.resolved());
    EXPECT_EQ(discOf(*face, ControlItem::palette(PaletteID::warm)).label->foregroundColor(),
              PanelStyle::secondaryColor.resolved());

    // The menu bar off dims its figures row; the login row keeps its reason readable; End keeps its
    // refusal readable, Force End is dimmed whole.
    const auto* shows = rowOf(*face, Kind::shows);
    EXPECT_EQ(shows->title->opacity(), 0.35);
    EXPECT_EQ(shows->value->opacity(), 0.35);
    const auto* login = rowOf(*face, Kind::login);
    EXPECT_EQ(login->title->opacity(), 0.35);
    EXPECT_EQ(login->value->opacity(), 1);
    const auto* end = rowOf(*face, Kind::end);
    EXPECT_EQ(end->title->opacity(), 0.35);
    EXPECT_EQ(end->value->opacity(), 1);
    EXPECT_EQ(end->value->text(), "Protected by the system");
    const auto* forceEnd = rowOf(*face, Kind::forceEnd);
    EXPECT_EQ(forceEnd->title->opacity(), 0.35);
    EXPECT_EQ(forceEnd->value->opacity(), 0.35);
    EXPECT_EQ(rowOf(*face, Kind::interval)->title->opacity(), 1);

    // Unknown login: the value is dimmed as well.
    state.loginItem = LoginItemState::unknown;
    face->apply(state);
    // Looked up anew, since `login` above points into the build that apply() has replaced.
    EXPECT_EQ(rowOf(*face, Kind::login)->value->opacity(), 0.35);
}

TEST_F(ControlFaceLayout, HoverLightsTheDiscOrTheRowHighlightButNeverTheProcessRow) {
    auto face = makeFace({}, ControlProcessContext{"zsh", 9});
    // Network's centre: one column step right of 22 + 15 = 37, and 15 below the grid's top of 134.
    mouse(*face, QEvent::MouseMove, {37 + 54, 134 + 15});
    ASSERT_EQ(face->hovered(), ControlItem::module(ModuleID::network));
    const auto& network = discOf(*face, ControlItem::module(ModuleID::network));
    EXPECT_EQ(network.base->backgroundColor(), PanelStyle::controlDiscHoverColor.resolved());
    EXPECT_NE(network.base->animation("backgroundColor"), nullptr); // hover repaints over 0.18 s
    EXPECT_EQ(network.base->animation("backgroundColor")->duration, 0.18);

    // Inside the process row, which runs from y 10 to 44. It counts as hovered like the other rows
    // but gets no highlight; y 50 further down is in End's row.
    mouse(*face, QEvent::MouseMove, {100, 20});
    EXPECT_EQ(face->hovered(), ControlItem(Kind::process));
    EXPECT_EQ(face->rows()[0].highlight->opacity(), 0);
    mouse(*face, QEvent::MouseMove, {100, 50});
    EXPECT_EQ(face->rows()[1].highlight->opacity(), 1);

    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QCoreApplication::sendEvent(face.get(), &leave);
    EXPECT_FALSE(face->hovered());
    EXPECT_EQ(face->rows()[1].highlight->opacity(), 0);
}

TEST_F(ControlFaceLayout, ItemsAreFoundByCellThenByRow) {
    auto face = makeFace({}, ControlProcessContext{"zsh", 9});
    face->activate(Kind::more);
    EXPECT_EQ(face->item({10, 128}), ControlItem::module(ModuleID::memory));  // the cell's top-left corner
    // With process rows the first cell is (10, 128, 54, 60). Its right edge, 64, already belongs
    // to network, and at 188 the cells have ended, 6 points before the next row's 194.
    EXPECT_EQ(face->item({64, 187}), ControlItem::module(ModuleID::network)); // half-open: 64 is network's
    EXPECT_EQ(face->item({64, 188}), std::nullopt);                           // between two disc rows
    EXPECT_EQ(face->item({250, 300}), ControlItem(Kind::more));
    EXPECT_EQ(face->item({5, 12}), ControlItem(Kind::process));
    // The grid's cells end at 320 and the list begins at 326, so 325.5 hits neither.
    EXPECT_EQ(face->item({280, 326}), ControlItem(Kind::shows));
    EXPECT_EQ(face->item({280, 325.5}), std::nullopt);
    // The file row is the seventh: 326 + 6 * 34 = 530, ending at 564, which is itself outside.
    EXPECT_EQ(face->item({145, 563}), ControlItem(Kind::file));
    EXPECT_EQ(face->item({145, 564}), std::nullopt);
}

TEST_F(ControlFaceLayout, IconsAreMasksOfTheDiscSizeAndFollowTheState) {
    auto face = makeFace();
    EXPECT_EQ(face->symbol(Kind::panel), "eye.slash");
    EXPECT_EQ(face->symbol(Kind::more), "chevron.down");
    EXPECT_EQ(face->symbol(ControlItem::module(ModuleID::network)), "arrow.up.arrow.down");
    EXPECT_EQ(face->symbol(ControlItem::module(ModuleID::memory)), std::nullopt); // drawn
    face->activate(Kind::more);
    EXPECT_EQ(face->symbol(Kind::more), "chevron.up");
    ControlPanelState hidden;
    hidden.panelVisible = false;
    face->apply(hidden);
    EXPECT_EQ(face->symbol(Kind::panel), "eye");

    for (const ControlItem item : {ControlItem::module(ModuleID::memory), ControlItem::module(ModuleID::gpu),
                                   ControlItem(Kind::quit), ControlItem(Kind::resizeEdges)}) {
        auto image = face->glyphImage(item, 15, 2);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), QSize(30, 30));
        EXPECT_EQ(image->devicePixelRatio(), 2);
        // Ink fitted to the disc's icon box and centred in it.
        int left = 30, right = -1, top = 30, bottom = -1;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                if (qAlpha(image->pixel(x, y)) > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        ASSERT_GE(right, 0);
        // right - left is one less than the ink's width, so 24 means at least 25 of the 30 pixels
        // on the longer side.
        EXPECT_GE(std::max(right - left, bottom - top), 24);
        // `left` empty columns stand before the ink and 29 - right behind it; a difference of 1 is
        // what an odd remainder leaves.
        EXPECT_LE(std::abs(left - (29 - right)), 1);
        EXPECT_LE(std::abs(top - (29 - bottom)), 1);
    }
    EXPECT_EQ(face->glyphImage(ControlItem::palette(PaletteID::warm), 15, 2), std::nullopt);
    EXPECT_EQ(face->glyphImage(Kind::quit, 15, 1.5)->size(), QSize(23, 23)); // rounded up
    EXPECT_EQ(face->glyphImage(Kind::quit, 0, 2), std::nullopt);
    EXPECT_FALSE(discOf(*face, Kind::quit).glyph->mask().isNull());
}

TEST_F(ControlFaceLayout, ListRowsFadeInUnlessMotionIsReduced) {
    auto face = makeFace();
    face->activate(Kind::more);
    const auto* interval = rowOf(*face, Kind::interval);
    const Animation* open = interval->title->animation("open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->duration, 0.14);
    EXPECT_NE(interval->value->animation("open"), nullptr);
    // The clock has not been advanced since the build, so the fade is read at its very start, 0,
    // and 0.07 s later, half of 0.14, at 0.5.
    EXPECT_DOUBLE_EQ(presentedValue(*interval->title, KeyPath::opacity, clock.now()).number(), 0);
    EXPECT_NEAR(presentedValue(*interval->title, KeyPath::opacity, clock.now() + 0.07).number(), 0.5, 1e-9);

    setReduceMotion(true);
    // The fade is decided during the build, so the face is built again; its rows are then new, and
    // `interval` must not be used any further.
    face->build();
    EXPECT_EQ(rowOf(*face, Kind::interval)->title->animation("open"), nullptr);
    EXPECT_EQ(rowOf(*face, Kind::interval)->title->opacity(), 1);
}

TEST_F(ControlFaceLayout, AStateIsTakenOnlyWhenItDiffers) {
    ControlPanelState state;
    auto face = makeFace(state);
    // The first disc's layer serves as the mark of a build: the pointer is compared, never
    // followed.
    const Layer* built = face->discs().front().layer.get();
    face->apply(state);
    face->apply(state, std::nullopt);
    EXPECT_EQ(face->discs().front().layer.get(), built);
    state.updateStatus = "Version 1.2.0";
    face->apply(state);
    EXPECT_NE(face->discs().front().layer.get(), built);
    built = face->discs().front().layer.get();
    face->apply(state, ControlProcessContext{"zsh", 1});
    EXPECT_NE(face->discs().front().layer.get(), built);
    built = face->discs().front().layer.get();
    // A new object with the same name and PID: contexts are compared by value.
    face->apply(state, ControlProcessContext{"zsh", 1});
    EXPECT_EQ(face->discs().front().layer.get(), built);
}

TEST_F(ControlFaceLayout, ADarkAppearanceRebuildsInItsColours) {
    auto face = makeFace();
    const Layer* built = face->discs().front().layer.get();
    // The scheme change alone sets off the rebuild; no apply() is called.
    setScheme(ColorScheme::dark);
    EXPECT_NE(face->discs().front().layer.get(), built);
    EXPECT_EQ(discOf(*face, Kind::quit).label->foregroundColor(),
              PanelStyle::secondaryColor.resolved(ColorScheme::dark));
    EXPECT_EQ(face->ring().strokeColor(), PanelStyle::inkColor.resolved(ColorScheme::dark));
}

} // namespace
} // namespace rumo::ui::test
