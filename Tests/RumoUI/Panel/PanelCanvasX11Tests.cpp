// The panel canvas on a real X server (an Xvfb of this program's own), in a plain panel window and fed by
// the panel model with the demonstration snapshot, driven by xdotool: the chip over a core bar, a row's
// card and Escape, a card or chip whose window goes unasked, dragging the panel, the right click and the
// pin and hide buttons. Screenshots of the
// panel with the chip, with the card and with the buttons go to pictures/canvas/.
#include "RumoCore/Config/Config.h"
#include "RumoCore/Model/Snapshot.h"
#include "RumoUI/Panel/PanelCanvasView.h"
#include "RumoUI/Panel/PanelModel.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Surface/Compositor.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/MotionPreferences.h"

#include "Support/RealWindows.h"

#include <QResizeEvent>
#include <gtest/gtest.h>

#include <functional>
#include <variant>
#include <vector>

namespace rumo::ui {
namespace {

using test::eventually;

// The panel window around the canvas, as the app shell holds it: frameless, on an opaque backdrop (bare
// Xvfb has no compositor), the canvas filling it.
class PanelWindow : public QWidget {
public:
    PanelWindow() {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF6));
        setPalette(colours);
    }
    void hold(QWidget* content) {
        content_ = content;
        content->setParent(this);
        content->setGeometry(rect());
    }
    void release() {
        if (content_) {
            content_->setParent(nullptr);
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (content_) {
            content_->setGeometry(rect());
        }
    }

private:
    QWidget* content_ = nullptr;
};

// Gives an X window the keyboard, as a click on it would with a window manager.
void focus(QWidget& window) {
    xcb_connection_t* connection = test::x11Connection();
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window.winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

// Whether the X server has the window mapped, whatever Qt thinks of it.
bool mapped(WId window) {
    xcb_connection_t* connection = test::x11Connection();
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window)), nullptr);
    const bool viewable = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return viewable;
}

// Destroys the window's native window and makes a new one, unmapped, as Qt does when it recreates it.
void remake(QWidget& window) {
    QWindow* handle = window.windowHandle();
    handle->destroy();
    handle->create();
}

class CanvasOnXvfb : public testing::Test {
protected:
    void SetUp() override {
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(ColorScheme::light));
        MotionPreferences::shared().setSource(std::make_unique<FixedMotion>());
        Compositor::install(std::make_unique<FixedCompositor>(false));
        Strings::language = Language::en;
        Config config;
        config.language = Language::en;
        config.hidden = {};
        model = std::make_unique<PanelModel>();
        model->apply(config);
        model->ingest(Snapshot::sample(8, 4, 24));
        canvas = model->canvasView();
        window.setGeometry(200, 120, 420, 560);
        window.hold(canvas);
        model->setChoice(model->choice({420, 560}, false));
        window.show();
        ASSERT_TRUE(test::exposed(window));
        ASSERT_TRUE(canvas->scene().bars);
        ASSERT_TRUE(canvas->scene().processes);
        ASSERT_FALSE(canvas->scene().processes->rows.empty());
    }
    void TearDown() override {
        window.release();
        model.reset();
        Compositor::install(nullptr);
        MotionPreferences::shared().setSource(nullptr);
        Appearance::shared().setSource(nullptr);
        Strings::language = Language::automatic;
    }

    // A scene point on the screen.
    QPoint screen(Point scenePoint) const {
        const Point origin = canvas->origin();
        return canvas->mapToGlobal(QPointF(scenePoint.x + origin.x, scenePoint.y + origin.y)).toPoint();
    }
    QPoint screen(const Rect& sceneRect) const { return screen(Point{sceneRect.midX(), sceneRect.midY()}); }
    const ClickRegion& firstRow() const {
        for (const ClickRegion& region : canvas->scene().clicks) {
            if (std::holds_alternative<ClickAction::Process>(region.action.value)) {
                return region;
            }
        }
        throw std::logic_error("no process row");
    }
    static const std::string& keyOf(const ClickRegion& region) {
        return std::get<ClickAction::Process>(region.action.value).key;
    }
    // A view point that no region, edge zone or button claims: a press there drags the panel.
    std::optional<Point> bare() const {
        const Scene& scene = canvas->scene();
        const Point origin = canvas->origin();
        for (double y = 60; y < canvas->height() - 20; y += 4) {
            for (double x = 30; x < canvas->width() - 30; x += 4) {
                const Point p{x - origin.x, y - origin.y};
                if (!scene.click(p) && !scene.hover(p) && canvas->edges({x, y}).empty()) {
                    return Point{x, y};
                }
            }
        }
        return std::nullopt;
    }

    PanelWindow window;
    std::unique_ptr<PanelModel> model;
    PanelCanvasView* canvas = nullptr;
};

TEST_F(CanvasOnXvfb, ThePointerOverACoreBarShowsTheChipWithThatCoresText) {
    const Scene& scene = canvas->scene();
    const auto bar = std::find_if(scene.hovers.begin(), scene.hovers.end(), [](const HoverRegion& region) {
        return region.coreIndex && *region.coreIndex == 2;
    });
    ASSERT_NE(bar, scene.hovers.end());
    const QPoint pointer = screen(bar->rect);
    ASSERT_TRUE(test::movePointer(pointer));
    const std::string expected = Strings::core(scene.bars->cores[2]);
    EXPECT_TRUE(eventually([&] { return canvas->chip().isVisible() && canvas->chip().text() == expected; }));
    EXPECT_EQ(canvas->views().bars().highlighted(), 2);
    ASSERT_TRUE(test::exposed(canvas->chip()));
    const QRect chip = test::windowGeometry(canvas->chip().winId());
    EXPECT_EQ(chip.bottom() + 1, pointer.y() - 12);
    EXPECT_NEAR(chip.center().x(), pointer.x(), 1);
    test::runFor(300);
    test::screenshot("canvas", "panel-chip");

    // Off the panel the chip goes.
    ASSERT_TRUE(test::movePointer({50, 50}));
    EXPECT_TRUE(eventually([&] { return !canvas->chip().isVisible(); }));
    EXPECT_EQ(canvas->views().bars().highlighted(), std::nullopt);
}

TEST_F(CanvasOnXvfb, ClickingAProcessRowOpensItsCardAndEscapeClosesIt) {
    focus(window);
    ASSERT_TRUE(eventually([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }));
    const ClickRegion& row = firstRow();
    ASSERT_TRUE(test::clickAt(screen(row.rect)));
    EXPECT_TRUE(eventually([&] { return canvas->cardKey() == keyOf(row) && canvas->card().isVisible(); }));
    ASSERT_TRUE(test::exposed(canvas->card()));
    // 6 points under its row (the click region reaches 4 further down, into the gap between rows).
    const ProcessRowsItem& rows = *canvas->scene().processes;
    const Rect first = rows.frame(0).offsetBy(rows.rect.x, rows.rect.y);
    const QRect card = test::windowGeometry(canvas->card().winId());
    EXPECT_EQ(card.top(), screen(Point{first.x, first.maxY()}).y() + 6);
    test::runFor(400);
    test::screenshot("canvas", "panel-card");

    ASSERT_TRUE(test::xdotool({"key", "Escape"}));
    EXPECT_TRUE(eventually([&] { return !canvas->card().isVisible(); }));
    EXPECT_EQ(canvas->cardKey(), std::nullopt);
    EXPECT_FALSE(canvas->cardTriggers().installed());
}

TEST_F(CanvasOnXvfb, ACardWhoseWindowWentUnaskedIsLetGoSoTheNextClickShowsIt) {
    struct Case {
        const char* name;
        std::function<void()> takeAway;
    };
    const Case cases[] = {
        // Qt hides the widget when it makes its native window anew, and tells no one.
        {"native window made anew", [this] { remake(canvas->card()); }},
        // Hidden and shown again by someone other than the shell, which would have dismissed the hover.
        {"panel hidden and shown",
         [this] {
             window.hide();
             window.show();
             ASSERT_TRUE(test::exposed(window));
         }},
    };
    const ClickRegion& row = firstRow();
    const std::string key = keyOf(row);
    // By way of another point: a move to where the pointer already is never ends.
    ASSERT_TRUE(test::movePointer(screen(row.rect) + QPoint(0, 1)));
    ASSERT_TRUE(test::movePointer(screen(row.rect)));
    const auto click = [] { return test::xdotool({"click", "1"}).has_value(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(click());
        ASSERT_TRUE(eventually([&] { return canvas->cardKey() == key && mapped(canvas->card().winId()); }));
        c.takeAway();
        EXPECT_TRUE(eventually([&] { return !canvas->cardKey(); }));
        EXPECT_EQ(canvas->views().rows().held(), std::nullopt);
        EXPECT_FALSE(canvas->cardTriggers().installed());
        // The hidden panel took the application's focus with it; Qt says so a little later, and that
        // would close the card again.
        test::runFor(500);

        // One click opens it again, on the screen.
        ASSERT_TRUE(click());
        EXPECT_TRUE(eventually([&] { return canvas->cardKey() == key && mapped(canvas->card().winId()); }));
        ASSERT_TRUE(click());
        ASSERT_TRUE(eventually([&] { return !canvas->card().isVisible(); }));
    }
}

TEST_F(CanvasOnXvfb, AChipWhoseWindowWentUnaskedIsForgottenAndTheNextMoveShowsIt) {
    const Scene& scene = canvas->scene();
    const auto bar = std::find_if(scene.hovers.begin(), scene.hovers.end(),
                                  [](const HoverRegion& region) { return region.coreIndex.has_value(); });
    ASSERT_NE(bar, scene.hovers.end());
    const QPoint pointer = screen(bar->rect);
    ASSERT_TRUE(test::movePointer(pointer));
    ASSERT_TRUE(eventually([&] { return canvas->hoverText() && mapped(canvas->chip().winId()); }));
    remake(canvas->chip());
    EXPECT_TRUE(eventually([&] { return !canvas->hoverText(); }));
    ASSERT_TRUE(test::movePointer(pointer + QPoint(1, 0)));
    EXPECT_TRUE(eventually([&] { return canvas->hoverText() && mapped(canvas->chip().winId()); }));
}

TEST_F(CanvasOnXvfb, DraggingThePanelMovesTheWindow) {
    const std::optional<Point> start = bare();
    ASSERT_TRUE(start);
    const QRect before = test::windowGeometry(window.winId());
    const QPoint from = canvas->mapToGlobal(QPointF(start->x, start->y)).toPoint();
    ASSERT_TRUE(test::movePointer(from));
    ASSERT_TRUE(test::xdotool({"mousedown", "1"}));
    ASSERT_TRUE(test::movePointer(from + QPoint(30, 20)));
    ASSERT_TRUE(test::movePointer(from + QPoint(60, 40)));
    ASSERT_TRUE(test::xdotool({"mouseup", "1"}));
    EXPECT_TRUE(
        eventually([&] { return test::windowGeometry(window.winId()) == before.translated(60, 40); }));
    // The button is up: moving on leaves the window where it is.
    ASSERT_TRUE(test::movePointer(from + QPoint(80, 40)));
    test::runFor(200);
    EXPECT_EQ(test::windowGeometry(window.winId()), before.translated(60, 40));
}

TEST_F(CanvasOnXvfb, ARightClickReachesTheContextMenuWithTheProcessUnderIt) {
    std::vector<std::pair<Point, std::optional<std::string>>> menus;
    canvas->onContextMenu = [&](Point at, std::optional<std::string> key) { menus.emplace_back(at, key); };
    const ClickRegion& row = firstRow();
    const QPoint at = screen(row.rect);
    ASSERT_TRUE(test::clickAt(at, 3));
    ASSERT_TRUE(eventually([&] { return menus.size() == 1; }));
    EXPECT_EQ(menus[0].first, (Point{double(at.x()), double(at.y())}));
    EXPECT_EQ(menus[0].second, keyOf(row));
    EXPECT_EQ(canvas->cardKey(), std::nullopt);
}

TEST_F(CanvasOnXvfb, ThePinAndHideButtonsFadeInAndCallTheShell) {
    int pins = 0, hides = 0;
    canvas->onTogglePin = [&] { ++pins; };
    canvas->onHide = [&] { ++hides; };
    const Rect buttons = canvas->controlsFrame();
    const auto centre = [&](const SymbolButton& button) {
        return canvas
            ->mapToGlobal(QPointF(buttons.x + button.x() + button.width() / 2.0,
                                  buttons.y + button.y() + button.height() / 2.0))
            .toPoint();
    };
    ControlsView& controls = canvas->controls();
    ASSERT_TRUE(test::movePointer(centre(controls.pinButton())));
    ASSERT_TRUE(eventually([&] { return controls.alpha() == 1; }));
    test::runFor(100);
    test::screenshot("canvas", "panel-buttons");
    ASSERT_TRUE(test::xdotool({"click", "1"}));
    EXPECT_TRUE(eventually([&] { return pins == 1; }));
    ASSERT_TRUE(test::clickAt(centre(controls.hideButton())));
    EXPECT_TRUE(eventually([&] { return hides == 1; }));
    EXPECT_EQ(pins, 1);

    ASSERT_TRUE(test::movePointer(canvas->mapToGlobal(QPoint(canvas->width() / 2, canvas->height() / 2))));
    EXPECT_TRUE(eventually([&] { return controls.alpha() == 0; }));
}

} // namespace
} // namespace rumo::ui
