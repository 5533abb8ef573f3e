// The delegate joined to its surroundings, on an Xvfb of its own with a private bus: the tray item as the
// settings file says (made, removed, its readings rebuilt only when the figures change), its clicks on an
// uncovered and a covered panel, the bus requests, logind's wake, a screen change and the action messages.
// The item runs without a tray host (no watcher, no fallback): what it would show is its look.
#include "RumoApp/App/DelegateFixture.h"
#include "RumoApp/Notifications/SleepWatch.h"
#include "Support/BusRoundTrip.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace rumo;
using rumo::app::SamplingMode;
using rumo::test::eventually;
using M = MenuBarMetric;

namespace {

bool shows(const Config& config, ModuleID module) {
    const auto shown = config.shown();
    return std::find(shown.begin(), shown.end(), module) != shown.end();
}

class AppDelegateWiringTest : public test::DelegateFixture {
protected:
    void launchWithTray(std::unique_ptr<app::WindowObserver> observer = nullptr) {
        app::AppDelegate::Parts parts;
        app::StatusItem::Parts tray;
        tray.bus = trayConnection;
        tray.fallback = [] { return std::unique_ptr<app::StatusFallback>(); };
        parts.statusItem = tray;
        parts.systemBus = systemConnection;
        launch(std::move(observer), std::move(parts));
    }

    std::vector<M> readingMetrics() const {
        std::vector<M> metrics;
        for (const auto& reading : delegate->status.readings) {
            metrics.push_back(reading.metric);
        }
        return metrics;
    }

    // Writes the file as an editor that saves in place would, and waits for the watch to apply it.
    bool edit(const std::string& text, const std::function<bool()>& applied) {
        writeSettings(text);
        return eventually(applied, 3000);
    }

    // A window over the whole panel, and the panel seen as covered.
    std::unique_ptr<QWidget> cover() {
        auto widget = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        const ui::Rect f = frame();
        widget->setGeometry(static_cast<int>(f.x) - 10, static_cast<int>(f.y) - 10,
                            static_cast<int>(f.width) + 20, static_cast<int>(f.height) + 20);
        widget->show();
        EXPECT_TRUE(eventually([&] { return !delegate->sampling.observer()->seen(); }));
        return widget;
    }

    QDBusConnection trayConnection = bus.connect("tray");
    QDBusConnection systemConnection = bus.connect("system");
};

TEST_F(AppDelegateWiringTest, TheMenuBarSettingMakesAndRemovesTheItem) {
    settingsAtLaunch = "{ menuBar: true, menuBarShows: ['cpu'] }\n";
    launchWithTray();
    ASSERT_TRUE(launchedAndShown());
    ASSERT_NE(delegate->status.item, nullptr);
    EXPECT_EQ(readingMetrics(), std::vector<M>{M::cpu});
    // Every second snapshot reaches the item's figures.
    EXPECT_TRUE(eventually(
        [&] {
            const auto& look = delegate->status.item->look();
            return look && look->entries.size() == 1 && look->entries[0].figure;
        },
        6000));

    log.clear();
    ASSERT_TRUE(edit("{ menuBar: false, menuBarShows: ['cpu'] }\n", [&] { return !delegate->status.item; }));
    EXPECT_TRUE(delegate->status.readings.empty());
    // The sampler starts again without the figures' modules.
    EXPECT_TRUE(log.contains("lifecycle", "sampling full: "));

    ASSERT_TRUE(edit("{ menuBar: true, menuBarShows: ['cpu', 'memory'] }\n",
                     [&] { return delegate->status.item != nullptr; }));
    EXPECT_EQ(readingMetrics(), (std::vector<M>{M::cpu, M::memory}));
    ASSERT_TRUE(delegate->status.item->look());
    EXPECT_EQ(delegate->status.item->look()->entries.size(), 2u);
}

// The readings and their reserved rooms stay through a change of anything but the figures, and are made
// anew, without figures, when the figures change.
TEST_F(AppDelegateWiringTest, OnlyAChangeOfTheFiguresRebuildsTheReadings) {
    settingsAtLaunch = "{ menuBar: true, menuBarShows: ['cpu', 'memory'] }\n";
    launchWithTray();
    ASSERT_EQ(delegate->status.readings.size(), 2u);
    const app::StatusItem* item = delegate->status.item.get();
    // Marks that a rebuild wipes; no snapshot can come in between, the event loop does not turn.
    for (auto& reading : delegate->status.readings) {
        reading.roomUsed = 1234;
    }
    Config changed = delegate->model.config();
    changed.palette = PaletteID::warm;
    changed.interval = 2;
    delegate->apply(changed);
    EXPECT_EQ(delegate->status.item.get(), item);
    EXPECT_EQ(delegate->status.readings[0].roomUsed, 1234);
    EXPECT_EQ(delegate->status.readings[1].roomUsed, 1234);

    changed.menuBarShows = {M::memory, M::cpu};
    delegate->apply(changed);
    EXPECT_EQ(delegate->status.item.get(), item);
    EXPECT_EQ(readingMetrics(), (std::vector<M>{M::memory, M::cpu}));
    for (const auto& reading : delegate->status.readings) {
        EXPECT_EQ(reading.roomUsed, app::StatusReading::neverUsed);
        EXPECT_FALSE(reading.figure);
    }
}

// A click on the item hides an uncovered panel, brings a covered one forward, and shows a hidden one; the
// bus's toggle hides the panel even when it is covered.
TEST_F(AppDelegateWiringTest, TheItemsClickAndTheBusToggleOnCoveredAndUncoveredPanels) {
    settingsAtLaunch = "{ menuBar: true }\n";
    launchWithTray();
    ASSERT_TRUE(launchedAndShown());
    ASSERT_NE(delegate->status.item, nullptr);
    delegate->status.item->onActivate();
    EXPECT_FALSE(delegate->panelWindow.panel->isVisible());
    // With the item in the bar, a hidden panel still samples for the figures.
    EXPECT_TRUE(eventually([&] { return delegate->sampling.mode == SamplingMode::menuBarOnly; }));
    delegate->status.item->onActivate();
    EXPECT_TRUE(launchedAndShown());

    auto covering = cover();
    delegate->status.item->onActivate();
    EXPECT_TRUE(delegate->panelWindow.panel->isVisible());
    EXPECT_TRUE(eventually([&] { return delegate->sampling.observer()->seen(); }))
        << "brought in front of the cover";

    covering = cover();
    sendSignal("toggle");
    EXPECT_TRUE(eventually([&] { return !delegate->panelWindow.panel->isVisible(); }));
    sendSignal("toggle");
    EXPECT_TRUE(eventually([&] { return delegate->panelWindow.panel->isVisible(); }));
}

TEST_F(AppDelegateWiringTest, LogindsWakeRestartsTheSampler) {
    launchWithTray();
    ASSERT_TRUE(launchedAndShown());
    QDBusConnection logind = bus.connect("logind");
    ASSERT_TRUE(logind.registerService(app::login1::service));
    ASSERT_TRUE(test::roundTrip(systemConnection));
    log.clear();
    QDBusMessage woke =
        QDBusMessage::createSignal(app::login1::path, app::login1::interface, "PrepareForSleep");
    woke << false;
    ASSERT_TRUE(logind.send(woke));
    // The mode did not change, and still the sampler starts again.
    EXPECT_TRUE(eventually([&] {
        return log.contains("lifecycle", "sampling full: window shown true, seen true, on active space true");
    }));
    EXPECT_EQ(delegate->sampling.mode, SamplingMode::full);
}

TEST_F(AppDelegateWiringTest, AScreenChangeBringsAStrayPanelBack) {
    launchWithTray();
    ASSERT_TRUE(launchedAndShown());
    settle();
    const ui::Rect placed = frame();
    delegate->panelWindow.panel->setFrame({3000, 2000, placed.width, placed.height});
    QScreen* screen = QGuiApplication::primaryScreen();
    emit screen->availableGeometryChanged(screen->availableGeometry());
    EXPECT_TRUE(eventually([&] { return frame() == placed; }));
}

// Each action writes its one key and applies the change; a text that names no palette or module does
// nothing at all.
TEST_F(AppDelegateWiringTest, TheActionMessagesWriteAndApplyTheirKey) {
    settingsAtLaunch = "{ menuBar: true }\n";
    launchWithTray();
    ASSERT_TRUE(launchedAndShown());
    const Config before = delegate->model.config();
    const std::string untouched = settingsText();
    delegate->choosePalette("purple");
    delegate->choosePalette("");
    delegate->toggleModule("disk");
    delegate->toggleModule("Memory");
    EXPECT_EQ(delegate->model.config(), before);
    EXPECT_EQ(settingsText(), untouched);

    const struct {
        const char* name;
        std::function<void()> act;
        std::string written;
        std::function<bool(const Config&)> applied;
    } cases[] = {
        {"palette", [&] { delegate->choosePalette("graphite"); }, "palette: \"graphite\"",
         [](const Config& c) { return c.palette == PaletteID::graphite; }},
        {"module off", [&] { delegate->toggleModule("gpu"); }, "hidden: [\"gpu\"]",
         [](const Config& c) { return !shows(c, ModuleID::gpu); }},
        {"module on", [&] { delegate->toggleModule("gpu"); }, "hidden: []",
         [](const Config& c) { return shows(c, ModuleID::gpu); }},
        {"listed module off", [&] { delegate->toggleModule("memory"); },
         "modules: [\"cpu\", \"network\", \"processes\"]",
         [](const Config& c) { return !shows(c, ModuleID::memory); }},
        {"floating", [&] { delegate->toggleFloating(); }, "floating: true",
         [](const Config& c) { return c.floating; }},
        {"menu bar", [&] { delegate->toggleMenuBar(); }, "menuBar: false",
         [](const Config& c) { return !c.menuBar; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_TRUE(c.applied(delegate->model.config()));
        EXPECT_NE(settingsText().find(c.written), std::string::npos) << settingsText();
    }
    EXPECT_EQ(delegate->status.item, nullptr);
    EXPECT_TRUE(delegate->panelWindow.panel->floating());
    // The watch's reload of what was written changes nothing.
    test::runFor(400);
    EXPECT_EQ(delegate->model.config().palette, PaletteID::graphite);
    EXPECT_FALSE(delegate->model.config().menuBar);
}

} // namespace
