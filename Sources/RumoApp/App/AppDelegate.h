#pragma once
// The application's coordinator: it owns the panel model, the user defaults and the controllers, wires
// their callbacks into one another and keeps the order in which start-up sets them going. Each method a
// menu, the bus or a test calls is the app's entry point and mostly one call into a controller. Main thread
// only; it lives until the process ends (the panel is hidden, never closed).
//
//   App/AppDelegate.cpp    construction (the controllers' wiring), teardown, quit, ordering the panel
//   App/Launch.cpp         applicationDidFinishLaunching, the reopen request
//   App/Environment.cpp    the environment's observers and handlers, the bus requests
//   App/Actions.cpp        show, hide and toggle the panel, the status item's click, what a setting changes

#include "Platform/Log/Log.h"
#include "RumoApp/Control/ControlController.h"
#include "RumoApp/Defaults/AppDefaults.h"
#include "RumoApp/PanelWindow/PanelParts.h"
#include "RumoApp/PanelWindow/PanelWindowController.h"
#include "RumoApp/ProcessEnding/EndingController.h"
#include "RumoApp/Sampling/SamplingController.h"
#include "RumoApp/Settings/SettingsController.h"
#include "RumoApp/StatusItem/StatusItemController.h"
#include "RumoApp/Update/UpdateController.h"

#include <QDBusConnection>
#include <QObject>
#include <QSettings>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rumo::app {

class AppBus;
class ScreenWatch;
class SleepWatch;

// The "lifecycle" log.
const sys::Log& lifecycleLog();

class AppDelegate : public QObject {
public:
    using Anchor = PanelGeometry::Anchor;

    // What a test may put in place of the machine's own parts; anything left empty is the real one. The user
    // defaults are the file under HOME at construction.
    struct Parts {
        std::unique_ptr<SystemSampler> sampler;
        std::function<std::unique_ptr<WindowObserver>(FloatingPanel&)> observer;
        std::optional<QDBusConnection> bus;
        std::unique_ptr<LoginItemSwitch> loginItem;
        std::optional<QDBusConnection> systemBus; // where logind says the machine woke
        // The status item's own parts; by default on the session bus, in the layout the tray wants.
        std::optional<StatusItem::Parts> statusItem;
    };

    explicit AppDelegate(Parts parts = {});
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // --- Start-up and lifecycle

    // The start-up; whatever follows the machine shape runs once it is known (sampling.shapeWork).
    void applicationDidFinishLaunching();
    // Launching the running app again (the desktop's Activate): logs, brings the panel forward; false.
    bool applicationShouldHandleReopen();
    void quit();
    // Shown and in front, without taking focus from the active application; the card, the chip and the
    // pop-up closed.
    void orderFront();
    void orderOut();

    // --- The panel window

    // The window, and the observer whose changes choose the sampling mode.
    void buildPanel();
    void placeHalo() { panelWindow.placeHalo(); }
    void pullOnScreen() { panelWindow.pullOnScreen(); }
    Anchor nearestCorner() const { return panelWindow.nearestCorner(); }
    void hug(Anchor keeping, bool animated) { panelWindow.hug(keeping, animated); }
    void relayout() { panelWindow.relayout(); }
    // The edge drag: runs until the button is up.
    void resize(ui::PanelEdges edges) { panelWindow.resize(edges); }
    // The size request: a text such as "640x480".
    void resize(const std::optional<QString>& request) { panelWindow.resize(request); }

    // --- Sampling

    void updateSampling(bool restart) { sampling.update(restart); }
    void ingest(Snapshot snapshot) { sampling.ingest(std::move(snapshot)); }
    Visibility visibility() const { return sampling.visibility(); }

    // --- The status item

    // Makes or removes the item as menuBar says; new readings only when menuBarShows changed.
    void updateStatusItem() { status.update(model.config()); }
    // The item's primary click: hides a visible, uncovered panel, else brings it forward.
    void statusItemActivated();

    // --- The environment and the bus requests

    // logind's wake: a fresh sampler, then the update check when one is due.
    void didWake();
    void screensChanged() { panelWindow.screensChanged(); }
    void showRequested(const std::optional<QString>& from);
    // Hides a visible panel (covered or not), else brings it forward.
    void togglePanel();
    // The bus's "update" request: a check that installs, whatever the mode.
    void checkForUpdate() { updates.checkForUpdate(); }

    // --- Action messages: each settings change writes its one key and applies the changed record at once

    void showPanel();
    void hidePanel();
    void toggleFloating() { settings.togglePin(); }
    void toggleMenuBar() { settings.toggleMenuBar(); }
    // A palette's or a module's raw text; any other text does nothing.
    void choosePalette(std::string_view name) { settings.choosePalette(name); }
    void toggleModule(std::string_view name) { settings.toggleModule(name); }
    void togglePin() { settings.togglePin(); }
    void setProcessSort(ProcessSort sort) { settings.setProcessSort(sort); }
    void installUpdate() { updates.install(); }

    // --- The settings file and updates

    void watchConfig() { settings.watch(); }
    void openConfig() { settings.open(); }
    void apply(const Config& config) { settings.apply(config); }
    void startUpdates() { updates.start(model.config().updates); }

    // --- The control pop-up

    // Made on the first call, with its callbacks set.
    ui::ControlPanel& control() { return controls.popUp(); }
    ui::ControlPanel::State controlState() const { return controls.state(); }
    // Opens the control pop-up at a screen point, for the process row with that key if any.
    void showControl(ui::Point at, const std::optional<std::string>& processKey) {
        controls.show(at, processKey);
    }
    void updateButtonPressed() { controls.updateButtonPressed(); }
    void loginItemPressed() { controls.loginItemPressed(); }

    // This copy's bundle: the outermost ".app" folder holding the executable, else its folder.
    static std::string bundlePath();

private:
    // Declared first, as the controllers are made with them.
    std::function<std::unique_ptr<WindowObserver>(FloatingPanel&)> makeObserver_;
    QDBusConnection bus_;
    QDBusConnection systemBus_;

public:
    // --- State, in the order the controllers are made

    std::unique_ptr<QSettings> userDefaults; // shared with the updater
    AppDefaults defaults;
    PanelModel model;
    UpdateController updates;
    EndingController ending;
    SettingsController settings;
    StatusItemController status;
    SamplingController sampling;
    ControlController controls;
    PanelWindowController panelWindow;

private:
    // The start-up's steps from the panel on, once the machine shape is known.
    void finishLaunching();
    // What follows a new settings record once the model has it.
    void settingsApplied(bool ladderChanged, bool restartSampling);
    void observeEnvironment();
    // The bus requests, followed from the first turn and held until the start has finished.
    void listenForRequests();
    // "shown" or "hidden", for the show requests' log lines.
    std::string panelWas() const;

    std::unique_ptr<AppBus> appBus_;
    std::unique_ptr<SleepWatch> sleepWatch_;
    std::unique_ptr<ScreenWatch> screenWatch_;
};

} // namespace rumo::app
