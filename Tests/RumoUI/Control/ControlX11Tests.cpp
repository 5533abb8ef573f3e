// The pop-up on a real X server (an Xvfb of this program's own) with xdotool: where it opens, fitting at
// the screen's edges, Escape, presses in our other windows and in the pop-up, a click on a disc, going to
// another program, a real menu, and screenshots in both languages and appearances to look at.
#include "RumoUI/Control/ControlPanel.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/MotionPreferences.h"

#include "Support/RealWindows.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>

namespace rumo::ui {
namespace {

using test::eventually;
using Kind = ControlItem::Kind;

// Another window of ours, such as the panel: it paints itself and counts the presses it gets.
class OtherWindow : public QWidget {
public:
    explicit OtherWindow(QRect frame, QColor color = QColor(120, 124, 132))
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
        , color_(color) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setGeometry(frame);
    }
    int presses = 0;
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color_); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }

private:
    QColor color_;
};

// A window of no Qt window's: what another program's window is to us.
class ForeignWindow {
public:
    ForeignWindow()
        : connection_(test::x11Connection()) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        window_ = xcb_generate_id(connection_);
        const uint32_t values[] = {1}; // override-redirect: nothing manages it on bare Xvfb anyway
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 900, 600, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                          values);
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
    }
    ~ForeignWindow() {
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }
    xcb_window_t id() const { return window_; }

    // What a window manager does when the user clicks another program's window.
    void becomeActive() const {
        const char* name = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom->atom, XCB_ATOM_WINDOW, 32, 1,
                            &window_);
        std::free(atom);
        xcb_flush(connection_);
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_window_t window_;
};

class ControlOnXvfb : public testing::Test {
protected:
    void SetUp() override {
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(ColorScheme::light));
        MotionPreferences::shared().setSource(std::make_unique<FixedMotion>(false, false));
        Strings::language = Language::en;
    }
    void TearDown() override {
        panel.reset();
        Strings::language = Language::automatic;
    }

    void open(Point at, std::optional<ControlProcessContext> process = std::nullopt) {
        if (!panel) {
            panel = std::make_unique<ControlPanel>(state);
            panel->onChange = [this](const Config&, const std::string& key, const std::string& value) {
                changes.emplace_back(key, value);
            };
        }
        panel->show(state, at, process);
        ASSERT_TRUE(test::exposed(panel->window()));
    }
    QRect frame() const { return test::windowGeometry(panel->window().winId()); }
    QPoint onPopUp(Point at) const {
        return panel->window().geometry().topLeft() + QPoint(int(at.x), int(at.y));
    }
    bool closed() const {
        return eventually([&] { return !panel->isShown(); });
    }

    ControlPanelState state;
    std::unique_ptr<ControlPanel> panel;
    std::vector<std::pair<std::string, std::string>> changes;
};

TEST_F(ControlOnXvfb, OpensWithItsTopLeftCornerAtThePoint) {
    open({200, 150});
    EXPECT_EQ(frame(), QRect(200, 150, 290, 222));
    open({240, 160}, ControlProcessContext{"python3", 4242});
    EXPECT_TRUE(eventually([&] { return frame() == QRect(240, 160, 290, 334); }));
}

TEST_F(ControlOnXvfb, FitsSixPointsInsideTheScreenAtEachEdge) {
    // The screen is 1280 x 800 with nothing reserved.
    struct Case {
        Point at;
        QPoint expected;
    };
    const Case cases[] = {
        {{1200, 700}, {984, 572}}, // bottom-right corner
        {{-40, 300}, {6, 300}},    // left
        {{500, -30}, {500, 6}},    // top
        {{500, 790}, {500, 572}},  // bottom
    };
    for (const Case& c : cases) {
        open(c.at);
        EXPECT_TRUE(eventually([&] { return frame().topLeft() == c.expected; }))
            << c.at.x << ", " << c.at.y << ": " << frame().x() << ", " << frame().y();
    }
    // More grows it downwards; near the bottom it moves up to stay on screen.
    open({500, 500});
    panel->face().activate(Kind::more);
    EXPECT_TRUE(eventually([&] { return frame() == QRect(500, 324, 290, 470); }));
}

TEST_F(ControlOnXvfb, EscapeClosesIt) {
    open({200, 150});
    ASSERT_TRUE(eventually([&] { return QGuiApplication::focusWindow() == panel->window().windowHandle(); }));
    ASSERT_TRUE(test::xdotool({"key", "Escape"}));
    EXPECT_TRUE(closed());
    EXPECT_TRUE(eventually([&] { return !panel->window().isVisible(); }));
}

TEST_F(ControlOnXvfb, APressInAnotherOfOurWindowsClosesItAndStillReachesThatWindow) {
    OtherWindow other({700, 200, 300, 300});
    other.show();
    ASSERT_TRUE(test::exposed(other));
    open({200, 150});
    // A press inside the pop-up, between its disc rows, leaves it open.
    ASSERT_TRUE(test::clickAt(onPopUp({145, 79})));
    test::runFor(200);
    EXPECT_TRUE(panel->isShown());
    EXPECT_TRUE(panel->watching());

    ASSERT_TRUE(test::clickAt({800, 300}));
    EXPECT_TRUE(closed());
    EXPECT_TRUE(eventually([&] { return other.presses == 1; }));
}

TEST_F(ControlOnXvfb, ClickingTheMemoryDiscReportsExactlyTheModulesKey) {
    open({200, 150});
    ASSERT_TRUE(test::clickAt(onPopUp({37, 37})));
    ASSERT_TRUE(eventually([&] { return !changes.empty(); }));
    test::runFor(100);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, "modules");
    EXPECT_EQ(changes[0].second, R"(["cpu", "network", "processes"])");
    EXPECT_TRUE(panel->isShown());
    // Resize, in the third row's fourth column.
    ASSERT_TRUE(test::clickAt(onPopUp({199, 169})));
    ASSERT_TRUE(eventually([&] { return changes.size() == 2; }));
    EXPECT_EQ(changes[1], (std::pair<std::string, std::string>{"resizeEdges", "false"}));
}

TEST_F(ControlOnXvfb, GoingToAnotherProgramClosesItUnlessAMenuIsOpen) {
    ForeignWindow foreign;
    open({200, 150});
    panel->face().activate(Kind::more);
    bool openDuringMenu = false;
    panel->face().presentMenu = [&](const std::vector<ChoiceItem>&, QPoint) {
        foreign.becomeActive();
        test::runFor(300);
        openDuringMenu = panel->watching();
        return std::optional<std::size_t>();
    };
    panel->face().activate(Kind::interval);
    EXPECT_TRUE(openDuringMenu);
    EXPECT_TRUE(panel->isShown());

    open({200, 150});
    foreign.becomeActive();
    EXPECT_TRUE(closed());

    // Losing the keyboard to another program closes it too.
    open({200, 150});
    ASSERT_TRUE(eventually([&] { return QGuiApplication::focusWindow() == panel->window().windowHandle(); }));
    ASSERT_TRUE(test::xdotool({"windowfocus", QString::number(foreign.id())}));
    EXPECT_TRUE(closed());
}

// Clicks the entry of the menu that opens next, once it is on screen.
void chooseFromNextMenu(const QString& title) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, title] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        for (QAction* action : menu->actions()) {
            if (action->text() == title) {
                test::screenshot("control", "menu-interval");
                test::clickAt(menu->mapToGlobal(menu->actionGeometry(action).center()));
            }
        }
    });
    poll->start(50);
}

TEST_F(ControlOnXvfb, ARealMenuReportsTheChosenInterval) {
    open({200, 150});
    ASSERT_TRUE(test::clickAt(onPopUp({253, 169}))); // More
    ASSERT_TRUE(eventually([&] { return panel->face().expanded() && frame().height() == 470; }));
    chooseFromNextMenu("2 s");
    ASSERT_TRUE(test::clickAt(onPopUp({145, 265}))); // "Update every"
    ASSERT_TRUE(eventually([&] { return !changes.empty(); }));
    EXPECT_EQ(changes[0], (std::pair<std::string, std::string>{"interval", "2"}));
    EXPECT_FALSE(panel->face().choosing());
    EXPECT_TRUE(panel->isShown());
    EXPECT_EQ(panel->face().state().config.interval, 2);
}

// The pop-up over a grey stand-in for the desktop, expanded over a process, for people to look at.
void takePicture(ColorScheme scheme, Language language, const QString& name) {
    Appearance::shared().setSource(std::make_unique<FixedAppearance>(scheme));
    Strings::language = language;
    OtherWindow desk({100, 80, 500, 680},
                     scheme == ColorScheme::dark ? QColor(58, 62, 70) : QColor(186, 192, 200));
    desk.show();
    ASSERT_TRUE(test::exposed(desk));

    ControlPanelState state;
    state.config.language = language;
    state.config.menuBarShows = {MenuBarMetric::cpu, MenuBarMetric::memory, MenuBarMetric::download};
    state.config.floating = true;
    state.unreadable = {ModuleID::gpu};
    state.loginItem = LoginItemState::off;
    state.updateStatus = Strings::pick("Version 1.2.0 \u00B7 up to date", "版本 1.2.0 \u00B7 已是最新");
    state.updateAction = Strings::pick("Check Now", "立即检查");
    ControlPanel panel(state);
    panel.show(state, {150, 110}, ControlProcessContext{"python3", 4242});
    ASSERT_TRUE(test::exposed(panel.window()));
    panel.face().activate(Kind::more);
    test::movePointer({150 + 145, 110 + 326 + 34 + 17}); // hover "Update every"
    test::runFor(600);

    const QImage screen = test::screenshot("control", name + "-screen");
    const QImage picture = screen.copy(QRect(130, 90, 330, 622));
    const QString path = QStringLiteral(RUMO_BINARY_DIR "/pictures/control/") + name + ".png";
    EXPECT_TRUE(picture.save(path));
    // The backdrop is drawn and its corners are cut round: the desk shows at a corner, not the pop-up.
    const QColor corner = screen.pixelColor(151, 111);
    const QColor inside = screen.pixelColor(150 + 145, 110 + 100);
    EXPECT_EQ(corner, desk.color());
    EXPECT_NE(corner, inside);
    EXPECT_EQ(inside, ControlWindow::backdropColor(false).resolved(scheme));
}

TEST_F(ControlOnXvfb, PictureInEnglishLight) {
    takePicture(ColorScheme::light, Language::en, "control-en-light");
}
TEST_F(ControlOnXvfb, PictureInEnglishDark) {
    takePicture(ColorScheme::dark, Language::en, "control-en-dark");
}
TEST_F(ControlOnXvfb, PictureInChineseLight) {
    takePicture(ColorScheme::light, Language::zh, "control-zh-light");
}
TEST_F(ControlOnXvfb, PictureInChineseDark) {
    takePicture(ColorScheme::dark, Language::zh, "control-zh-dark");
}

} // namespace
} // namespace rumo::ui
