// The app delegate in this process on an Xvfb of its own (no window manager, no compositor), with a private
// session bus and a sampler over fake providers: start-up, placement, the sampling modes as the panel is
// shown, covered and hidden, the size request, the edge drag, the snap, the live resize and what survives a
// restart. The tray item is off here (its suite is AppDelegateWiringX11Tests).
#include "RumoApp/App/DelegateFixture.h"
#include "RumoApp/App/FakeWindowManager.h"
#include "RumoApp/App/SingleInstance.h"
#include "RumoApp/Defaults/UserDefaults.h"
#include "RumoUI/Panel/ProcessRowsView.h"
#include "RumoUI/X11/WindowState.h"
#include "Support/BusRoundTrip.h"

#include <QDBusPendingCall>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <functional>

using namespace rumo;
using rumo::app::AppDefaults;
using rumo::app::AppDelegate;
using rumo::app::SamplingMode;
using rumo::ui::Rect;

namespace {

class AppDelegateTest : public test::DelegateFixture {
protected:
    std::optional<std::string> stored(std::string_view key) {
        delegate->defaults.sync();
        QSettings file(QString::fromStdString((home.path() / ".local/state/rumo/defaults.ini").string()),
                       QSettings::IniFormat);
        return AppDefaults(file).text(key);
    }
    // Runs an xdotool command list to its end while the event loop turns: an edge drag takes the events
    // in a loop of its own for as long as the button is down, so nothing outside it can look meanwhile.
    // Says whether an edge drag ran, and the narrowest frame seen during it.
    struct Drag {
        bool ran = false;
        double narrowest = 1e9;
    };
    Drag drag(const QStringList& commands) {
        auto watched = std::make_shared<Drag>();
        auto resized = delegate->panelWindow.panel->onResize;
        delegate->panelWindow.panel->onResize = [this, resized, watched] {
            resized();
            if (delegate->panelWindow.edgeResizing) {
                watched->ran = true;
                watched->narrowest = std::min(watched->narrowest, frame().width);
            }
        };
        QProcess xdotool;
        xdotool.start("xdotool", commands);
        test::eventually([&] { return xdotool.state() == QProcess::NotRunning; }, 10000);
        delegate->panelWindow.panel->onResize = resized;
        return *watched;
    }
    // The screen once the panel's backdrop shows at its corner, also written out for people to look at.
    QImage screenshot(const QString& name) {
        const QPoint corner(static_cast<int>(frame().x) + 2, static_cast<int>(frame().y) + 2);
        QImage shot;
        test::eventually([&] {
            shot = test::screenshot("app-delegate", name);
            return shot.pixelColor(corner) == QColor(0xF6, 0xF6, 0xF4);
        });
        return shot;
    }
    // Presses in the left edge's zone of the resize halo (just outside the panel: its input does not depend
    // on the canvas's), moves by each offset in turn and lets go.
    Drag dragLeftEdge(const std::vector<QPoint>& offsets) {
        const int x = static_cast<int>(frame().x) - 3;
        const int y = static_cast<int>(frame().midY());
        QStringList commands{"mousemove", "--sync", QString::number(x), QString::number(y), "mousedown", "1"};
        for (const QPoint& offset : offsets) {
            commands << "sleep"
                     << "0.2"
                     << "mousemove" << QString::number(x + offset.x()) << QString::number(y + offset.y());
        }
        commands << "sleep"
                 << "0.3"
                 << "mouseup"
                 << "1";
        return drag(commands);
    }
    // The desktop's Activate on the app's bus name, as a launcher calls it; finished unless it timed out.
    QDBusPendingCall activate() {
        QDBusConnection caller = bus.connect(QStringLiteral("launcher-%1").arg(++connections));
        QDBusMessage call = QDBusMessage::createMethodCall(app::bus::name, app::bus::path,
                                                           QStringLiteral("org.freedesktop.Application"),
                                                           QStringLiteral("Activate"));
        call << QVariantMap();
        QDBusPendingCall pending = caller.asyncCall(call);
        test::eventually([&] { return pending.isFinished(); });
        return pending;
    }
    Rect screen() const {
        const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
        return {static_cast<double>(r.x()), static_cast<double>(r.y()), static_cast<double>(r.width()),
                static_cast<double>(r.height())};
    }
};

TEST_F(AppDelegateTest, StartsAtTheScreensTopRightAndSamplesEverythingShown) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    settle();
    screenshot("started");
    // The panel keeps a margin of 14 from the right and top edges of the screen.
    EXPECT_EQ(frame().maxX(), screen().maxX() - 14);
    EXPECT_EQ(frame().y, screen().y + 14);
    EXPECT_EQ(frame().size(), delegate->model.hugSize());
    EXPECT_TRUE(
        log.contains("lifecycle", "sampling full: window shown true, seen true, on active space true"));
    // No shape was stored: two samples taught it, and it is kept for the next launch.
    EXPECT_EQ(delegate->model.machine(), ui::MachineShape(std::vector<int>{4, 4}));
    EXPECT_EQ(stored(AppDefaults::machineShapeKey), R"({"groups":[4,4]})");
    EXPECT_TRUE(stored(AppDefaults::layoutChoiceKey));
    EXPECT_TRUE(test::eventually([&] { return delegate->model.snapshot().has_value(); }));
    // The panel's modules, in full detail; the settings' file was written.
    std::lock_guard guard(asked->lock);
    // Learning the shape accounts for two readings, so a third shows that regular sampling runs as
    // well.
    EXPECT_GT(asked->cpu, 2);
    EXPECT_GT(asked->memory, 2);
    EXPECT_EQ(asked->cpuUsageOnly, 0);
    EXPECT_TRUE(std::filesystem::exists(home.path() / ".config/rumo/config.json5"));
}

// The pause between the shape's two samples is the event loop's: the start returns at once, other events
// run meanwhile, and the panel, laid out for the shape, comes after the second sample.
TEST_F(AppDelegateTest, TheFirstStartLearnsTheShapeWithoutHoldingTheEventLoop) {
    startLaunching();
    ASSERT_TRUE(delegate->sampling.shapeWork.isActive());
    EXPECT_FALSE(delegate->panelWindow.panel);
    std::optional<bool> pendingWhenTurned;
    QTimer::singleShot(0, [&] { pendingWhenTurned = delegate->sampling.shapeWork.isActive(); });
    ASSERT_TRUE(test::eventually([&] { return !delegate->sampling.shapeWork.isActive(); }));
    EXPECT_EQ(pendingWhenTurned, true);
    EXPECT_EQ(delegate->model.machine(), ui::MachineShape(std::vector<int>{4, 4}));
    EXPECT_EQ(stored(AppDefaults::machineShapeKey), R"({"groups":[4,4]})");
    ASSERT_TRUE(launchedAndShown());
    std::lock_guard guard(asked->lock);
    EXPECT_GE(asked->cpu, 2);
}

TEST_F(AppDelegateTest, ARequestSentWhileTheStartWaitsIsActedOnOnceItHasFinished) {
    startLaunching();
    ASSERT_TRUE(delegate->sampling.shapeWork.isActive());
    ASSERT_TRUE(test::roundTrip(*appConnection)); // the app follows the requests from here on
    sendSignal("toggle");
    ASSERT_TRUE(test::eventually([&] { return !delegate->sampling.shapeWork.isActive(); }));
    ASSERT_TRUE(delegate->panelWindow.panel);
    // Shown at the start's end, then hidden by the toggle that waited for it.
    EXPECT_TRUE(test::eventually([&] { return !delegate->panelWindow.panel->isVisible(); }));
}

TEST_F(AppDelegateTest, AStoredShapeIsUsedWithoutSampling) {
    {
        // Written through the app's own opener before launch, and closed at the end of the block,
        // so the delegate finds it as if left by an earlier run.
        auto settings = app::UserDefaults::open();
        AppDefaults defaults(*settings);
        defaults.setMachineShape(ui::MachineShape(std::vector<int>{6, 2}));
        defaults.sync();
    }
    auto hidden = std::make_unique<app::FixedWindowObserver>();
    launch(std::move(hidden));
    EXPECT_EQ(delegate->model.machine(), ui::MachineShape(std::vector<int>{6, 2}));
    std::lock_guard guard(asked->lock);
    // Learning a shape would have taken two CPU readings; with a stored one there are none, and
    // the fake observer is given no state that asks for any.
    EXPECT_EQ(asked->cpu, 0);
}

TEST_F(AppDelegateTest, StartHiddenHoldsForOneLaunch) {
    {
        auto settings = app::UserDefaults::open();
        AppDefaults defaults(*settings);
        defaults.setFlag(AppDefaults::startHiddenKey, true);
        defaults.sync();
    }
    launch();
    test::runFor(300);
    EXPECT_FALSE(delegate->panelWindow.panel->isVisible());
    EXPECT_EQ(delegate->sampling.mode, SamplingMode::off);
    EXPECT_FALSE(stored(AppDefaults::startHiddenKey));
    // The show request brings it, and sampling with it.
    sendSignal("show", QStringLiteral("/home/someone/Applications/Rumo.app"));
    ASSERT_TRUE(launchedAndShown());
    EXPECT_TRUE(log.contains("lifecycle", "show: asked by a second copy started from "
                                          "/home/someone/Applications/Rumo.app; this one runs from "));
    EXPECT_TRUE(log.contains("lifecycle", ", panel was hidden"));
}

TEST_F(AppDelegateTest, ACoveredPanelStopsTheSamplerAndUncoveringStartsItAgain) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    settle();
    QWidget cover(nullptr, Qt::FramelessWindowHint);
    const Rect f = frame();
    cover.setGeometry(static_cast<int>(f.x) - 10, static_cast<int>(f.y) - 10, static_cast<int>(f.width) + 20,
                      static_cast<int>(f.height) + 20);
    cover.show();
    ASSERT_TRUE(test::eventually([&] { return delegate->sampling.mode == SamplingMode::off; }));
    EXPECT_TRUE(
        log.contains("lifecycle", "sampling off: window shown true, seen false, on active space true"));
    cover.hide();
    EXPECT_TRUE(test::eventually([&] { return delegate->sampling.mode == SamplingMode::full; }));
}

TEST_F(AppDelegateTest, HidingStopsSamplingWithoutAStatusItem) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    delegate->hidePanel();
    EXPECT_TRUE(test::eventually([&] { return delegate->sampling.mode == SamplingMode::off; }));
    log.clear();
    // A reopen brings it back and says what it found.
    EXPECT_FALSE(delegate->applicationShouldHandleReopen());
    EXPECT_TRUE(log.contains("lifecycle", "show: the app was opened again, panel was hidden"));
    EXPECT_TRUE(launchedAndShown());
}

TEST_F(AppDelegateTest, TheDesktopsActivateOpensThePanelAgain) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    ASSERT_EQ(app::claimInstance(*appConnection), app::InstanceClaim::owned);
    const QDBusPendingCall call = activate();
    ASSERT_TRUE(call.isFinished());
    EXPECT_FALSE(call.isError()) << call.error().message().toStdString();
    // Acted on at the turn's end, after the answer.
    EXPECT_TRUE(test::eventually(
        [&] { return log.contains("lifecycle", "show: the app was opened again, panel was shown"); }));
}

// A show or an Activate while a process card or the pop-up is open: the panel comes forward and nothing
// of ours is left mapped under it (before, the raised panel covered its own card until Escape).
TEST_F(AppDelegateTest, BroughtForwardThePanelLeavesNoCardOrPopUpUnderIt) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    settle();
    ASSERT_EQ(app::claimInstance(*appConnection), app::InstanceClaim::owned);
    ui::PanelCanvasView& canvas = *delegate->model.canvasView();
    const auto openCard = [&] {
        const ui::ProcessRowsView& rows = canvas.views().rows();
        ASSERT_FALSE(rows.rows().empty());
        const Rect row = *rows.frame(rows.rows().begin()->first);
        const Rect in = rows.layer()->frame();
        // xdotool's synced move waits for a motion, and there is none to a pointer already there.
        ASSERT_TRUE(test::movePointer(QPoint(1, 1)));
        ASSERT_TRUE(
            test::clickAt(QPoint(int(frame().x + in.x + row.midX()), int(frame().y + in.y + row.midY()))));
        ASSERT_TRUE(test::exposed(canvas.card()));
    };
    const auto below = [&](QWidget& window) {
        const std::vector<WId> order = test::stackingOrder();
        const auto at = [&](WId id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
        return at(window.winId()) < at(delegate->panelWindow.panel->winId());
    };
    const struct {
        const char* name; // also the pictures' name
        std::function<void()> open;
        std::function<QWidget&()> window;
        std::function<void()> bringForward;
    } cases[] = {
        {"card-then-show", openCard, [&]() -> QWidget& { return canvas.card(); },
         [&] { sendSignal("show"); }},
        {"card-then-activate", openCard, [&]() -> QWidget& { return canvas.card(); }, [&] { activate(); }},
        {"pop-up-then-show",
         [&] {
             delegate->showControl({frame().x + 40, frame().y + 40}, std::nullopt);
             ASSERT_TRUE(delegate->control().isShown());
         },
         [&]() -> QWidget& { return delegate->control().window(); }, [&] { sendSignal("show"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_TRUE(test::eventually([&] { return c.window().isVisible() && !below(c.window()); }));
        test::runFor(300); // the fade in
        test::screenshot("app-delegate", QString::fromLatin1(c.name) + "-before");
        c.bringForward();
        ASSERT_TRUE(test::eventually([&] { return log.contains("lifecycle", "panel was shown"); }));
        EXPECT_TRUE(test::eventually([&] { return !c.window().isVisible(); }));
        test::runFor(200);
        EXPECT_FALSE(c.window().isVisible() && below(c.window()));
        test::screenshot("app-delegate", QString::fromLatin1(c.name) + "-after");
        log.clear();
    }
}

TEST_F(AppDelegateTest, ASizeRequestFitsALayoutKeepingTheTopRightCorner) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    settle();
    const Rect before = frame();
    const LayoutChoice first = delegate->model.choice();
    sendSignal("size", QStringLiteral("640x480"));
    // Waits for the growth before settling. The signal arrives later, and settle could otherwise
    // return while the panel still stands at its old size.
    ASSERT_TRUE(test::eventually([&] { return frame().width > before.width; }));
    settle();
    // The request is an upper bound: the chosen layout may be smaller than 640 by 480 but not
    // larger.
    EXPECT_LE(frame().width, 640);
    EXPECT_LE(frame().height, 480);
    EXPECT_EQ(frame().maxX(), before.maxX());
    EXPECT_EQ(frame().y, before.y);
    EXPECT_NE(delegate->model.choice(), first);
    screenshot("size-request-large");

    const Rect large = frame();
    // A missing height, no numbers, a zero size and a third number: each is ignored as a whole, so
    // the panel does not move at all.
    for (const char* malformed : {"640x", "wide", "0x0", "640x480x2"}) {
        sendSignal("size", QString::fromLatin1(malformed));
    }
    test::runFor(300);
    EXPECT_EQ(frame(), large);

    sendSignal("size", QStringLiteral("320x220"));
    ASSERT_TRUE(test::eventually([&] { return frame().width < large.width; }));
    settle();
    // Compares the candidate and not the whole choice, so a mere change of scale would not pass:
    // the small size needs another arrangement.
    EXPECT_NE(delegate->model.choice().candidate, first.candidate);
    EXPECT_LE(frame().width, 320);
    EXPECT_LE(frame().height, 220);
    EXPECT_EQ(frame().maxX(), before.maxX());
    EXPECT_EQ(screenshot("size-request-small")
                  .pixelColor(static_cast<int>(frame().x) + 2, static_cast<int>(frame().y) + 2),
              QColor(0xF6, 0xF6, 0xF4));
}

TEST_F(AppDelegateTest, AHugToTheFrameItHasStoresNothing) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    settle();
    delegate->defaults.remove(AppDefaults::layoutChoiceKey);
    delegate->hug(delegate->nearestCorner(), false);
    delegate->hug(delegate->nearestCorner(), true);
    EXPECT_FALSE(stored(AppDefaults::layoutChoiceKey));
    EXPECT_FALSE(delegate->panelWindow.settling);
}

TEST_F(AppDelegateTest, DraggingTheLeftEdgeKeepsTheRightEdgeAndFitsTheLayout) {
    // The halo comes only where a compositor makes see-through windows possible.
    ui::Compositor::install(std::make_unique<ui::FixedCompositor>(true));
    launch();
    ASSERT_TRUE(launchedAndShown());
    settle();
    ASSERT_EQ(delegate->panelWindow.halo.parent(), delegate->panelWindow.panel.get());
    const Rect before = frame();
    const Drag dragged = dragLeftEdge({{60, 0}, {90, 40}});
    ASSERT_TRUE(dragged.ran);
    EXPECT_EQ(dragged.narrowest, before.width - 90);
    settle();
    EXPECT_FALSE(delegate->panelWindow.edgeResizing);
    EXPECT_EQ(frame().maxX(), before.maxX());
    EXPECT_EQ(frame().y, before.y);
    EXPECT_LE(frame().width, before.width - 90);
    EXPECT_EQ(frame().size(), delegate->model.hugSize());
    EXPECT_FALSE(delegate->panelWindow.resizeStart);
}

TEST_F(AppDelegateTest, AnEdgeDragStopsAtTheMinimumSize) {
    ui::Compositor::install(std::make_unique<ui::FixedCompositor>(true));
    launch();
    ASSERT_TRUE(launchedAndShown());
    settle();
    const Rect before = frame();
    const Drag dragged = dragLeftEdge({{1000, 0}});
    ASSERT_TRUE(dragged.ran);
    EXPECT_EQ(dragged.narrowest, delegate->panelWindow.panel->minimumWidth());
    settle();
    EXPECT_EQ(frame().maxX(), before.maxX());
}

TEST_F(AppDelegateTest, AMoveNearAMarginSnapsOntoIt) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    settle();
    const Rect f = frame();
    delegate->panelWindow.panel->setFrame({screen().x + 14 + 11, 300, f.width, f.height});
    ASSERT_TRUE(test::eventually([&] { return frame().x == screen().x + 14; }));
    settle();
    delegate->panelWindow.panel->setFrame({screen().x + 14 + 12, 300, f.width, f.height});
    test::runFor(600);
    EXPECT_EQ(frame().x, screen().x + 14 + 12);
}

TEST_F(AppDelegateTest, AJumpThatCutsAGlideShortLeavesThePanelFreeToSnap) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    settle();
    // A glide to a larger layout, cut short by a size request, which jumps.
    delegate->model.setChoice(delegate->model.choice(ui::Size{640, 480}, false));
    delegate->hug(delegate->nearestCorner(), true);
    ASSERT_TRUE(delegate->panelWindow.glide.running());
    ASSERT_TRUE(delegate->panelWindow.settling);
    delegate->resize(std::optional(QStringLiteral("320x220")));
    EXPECT_FALSE(delegate->panelWindow.glide.running());
    EXPECT_FALSE(delegate->panelWindow.settling);

    const Rect f = frame();
    delegate->panelWindow.panel->setFrame({screen().x + 14 + 11, 300, f.width, f.height});
    EXPECT_TRUE(test::eventually([&] { return frame().x == screen().x + 14; }));
}

TEST_F(AppDelegateTest, APanelLeftOnAnotherDesktopComesToTheCurrentOneWhenBroughtForward) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    ASSERT_FALSE(delegate->panelWindow.panel->floating());
    test::FakeWindowManager desktops;
    const WId window = delegate->panelWindow.panel->winId();
    desktops.setCurrent(1);
    desktops.place(window, 0);
    ASSERT_TRUE(test::eventually([&] { return delegate->sampling.mode == SamplingMode::off; }));

    // The tray's click on a panel that is away, and the bus's show: each brings it where the user is.
    for (auto bringForward : {+[](AppDelegate& d) { d.statusItemActivated(); },
                              +[](AppDelegate& d) { d.showRequested(std::nullopt); }}) {
        desktops.place(window, 0);
        ASSERT_TRUE(test::eventually([&] { return delegate->sampling.mode == SamplingMode::off; }));
        bringForward(*delegate);
        EXPECT_TRUE(test::eventually([&] {
            desktops.answerRequests();
            return desktops.desktopOf(window) == 1u;
        }));
        EXPECT_TRUE(test::eventually([&] { return delegate->sampling.mode == SamplingMode::full; }));
    }

    // Floating, it belongs on every desktop, also when shown again after it was hidden: a window manager
    // drops the desktop of a window that is withdrawn.
    delegate->togglePin();
    ASSERT_TRUE(delegate->panelWindow.panel->floating());
    ASSERT_TRUE(test::eventually([&] {
        desktops.answerRequests();
        return desktops.desktopOf(window) == x11::allDesktops;
    }));
    delegate->hidePanel();
    desktops.forget(window);
    delegate->showPanel();
    EXPECT_TRUE(test::eventually([&] {
        desktops.answerRequests();
        return desktops.desktopOf(window) == x11::allDesktops;
    }));
    EXPECT_TRUE(test::eventually([&] { return delegate->sampling.mode == SamplingMode::full; }));
}

TEST_F(AppDelegateTest, AResizeFromOutsideIsALiveResizeThatEndsOnTheLayoutsSize) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    settle();
    const Rect before = frame();
    const QString window = QString::number(delegate->panelWindow.panel->winId());
    ASSERT_TRUE(test::xdotool({"windowsize", window, "700", "520"}));
    ASSERT_TRUE(test::eventually([&] { return delegate->panelWindow.panel->inLiveResize(); }));
    ASSERT_TRUE(test::eventually([&] { return !delegate->panelWindow.panel->inLiveResize(); }));
    settle();
    EXPECT_EQ(frame().size(), delegate->model.hugSize());
    EXPECT_GT(frame().width, before.width);
    EXPECT_LE(frame().width, 700);
    // Only the right and bottom edges moved: the top-left corner stays.
    EXPECT_EQ(frame().x, before.x);
    EXPECT_EQ(frame().y, before.y);
}

TEST_F(AppDelegateTest, APanelOnNoScreenComesBackToTheTopRight) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    settle();
    const Rect f = frame();
    delegate->panelWindow.panel->setFrame({3000, 2000, f.width, f.height});
    delegate->pullOnScreen();
    EXPECT_EQ(frame(), (Rect{screen().maxX() - 14 - f.width, screen().y + 14, f.width, f.height}));
}

TEST_F(AppDelegateTest, ThePanelsPlaceAndLayoutSurviveARestart) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    settle();
    sendSignal("size", QStringLiteral("700x500"));
    ASSERT_TRUE(test::eventually([&] { return frame().width > 400; }));
    settle();
    delegate->panelWindow.panel->setFrame(frame().offsetBy(-300, 120));
    settle();
    const Rect kept = frame();
    const LayoutChoice choice = delegate->model.choice();
    delegate.reset();

    launch();
    ASSERT_TRUE(launchedAndShown());
    settle();
    EXPECT_EQ(frame(), kept);
    EXPECT_EQ(delegate->model.choice(), choice);
}

TEST_F(AppDelegateTest, ASnapshotReachesThePanelOnlyInFullMode) {
    auto fake = std::make_unique<app::FixedWindowObserver>();
    auto* observer = fake.get();
    launch(std::move(fake));
    delegate->sampling.mode = SamplingMode::menuBarOnly;
    // The shape was learned from two samples at launch; a snapshot from later reaches the model only in full.
    ASSERT_TRUE(delegate->model.snapshot());
    const auto learned = delegate->model.snapshot()->time;
    Snapshot later = Snapshot::sample(std::vector<int>{4, 4}, 3);
    later.time = learned + std::chrono::seconds(5);
    const auto counted = delegate->sampling.statusTick.count();
    delegate->ingest(later);
    EXPECT_EQ(delegate->model.snapshot()->time, learned);
    // Every snapshot counts for the menu-bar figures, in every mode and across restarts.
    EXPECT_EQ(delegate->sampling.statusTick.count(), counted + 1);
    delegate->updateSampling(true);
    EXPECT_EQ(delegate->sampling.statusTick.count(), counted + 1);
    Config config = delegate->model.config();
    config.modules = {ModuleID::cpu, ModuleID::memory};
    delegate->model.apply(config);
    observer->set(true, true, true);
    EXPECT_EQ(delegate->sampling.mode, SamplingMode::full);
    delegate->ingest(later);
    ASSERT_EQ(delegate->model.snapshot()->time, later.time);
    EXPECT_EQ(delegate->model.snapshot()->network.reason(), moduleTurnedOff);
    EXPECT_TRUE(delegate->model.snapshot()->memory.hasValue());
    // Covered or on another desktop: not in view.
    observer->set(true, true, false);
    EXPECT_EQ(delegate->sampling.mode, SamplingMode::off);
    EXPECT_TRUE(
        log.contains("lifecycle", "sampling off: window shown true, seen true, on active space false"));
}

} // namespace

namespace {

TEST_F(AppDelegateTest, ThePinKeepsThePanelOnTopAndWritesTheSetting) {
    launch();
    ASSERT_TRUE(launchedAndShown());
    test::FakeWindowManager manager;
    const WId window = delegate->panelWindow.panel->winId();
    auto above = [&] {
        manager.answerRequests();
        return manager.hasState(window, "_NET_WM_STATE_ABOVE");
    };
    delegate->togglePin();
    EXPECT_TRUE(delegate->model.config().floating);
    EXPECT_TRUE(test::eventually(above));
    EXPECT_TRUE(delegate->panelWindow.panel->isVisible());
    EXPECT_NE(settingsText().find("floating: true"), std::string::npos) << settingsText();

    // Shown again it is still the window the hints are on, and they are on it before it maps.
    delegate->hidePanel();
    delegate->showPanel();
    EXPECT_EQ(delegate->panelWindow.panel->windowHandle()->winId(), window);
    EXPECT_TRUE(manager.hasState(window, "_NET_WM_STATE_ABOVE"));
    EXPECT_TRUE(manager.hasState(window, "_NET_WM_STATE_SKIP_TASKBAR"));

    delegate->togglePin();
    EXPECT_TRUE(test::eventually([&] { return !above(); }));
}

} // namespace
