#pragma once
// The application's spine: the one owner of the panel model, the sampler, the panel window and everything
// around them, and the order in which start-up sets them going. Main thread only; it lives until the
// process ends (the panel is hidden, never closed).
//
// Its operations live in files by concern:
//   App/AppDelegate.cpp         construction, teardown, quit, ordering the panel in and out
//   App/Launch.cpp              applicationDidFinishLaunching, the reopen request
//   PanelWindow/PanelBuild.cpp  buildPanel, applyResizable, placeHalo, pullOnScreen, nearestCorner, hug,
//                               relayout
//   PanelWindow/PanelResize.cpp snapping, live resize, endResize, the edge drag, the size request
//   Sampling/Sampling.cpp       updateSampling, ingest, the machine shape
//   App/StartUpdates.cpp        the update schedule's start
//   App/StatusItemWiring.cpp    the status item: made and removed, its figures, its drawing, its clicks
//   App/Environment.cpp         the environment's observers and handlers, the bus requests
//   App/Actions.cpp             the action messages: show, hide, floating, menu bar, palette, module
//   Settings/ApplySettings.cpp  the settings file's watch and opening, apply
//   Control/ControlWiring.cpp   the control pop-up, made on first use, and its callbacks
//   Control/ControlState.cpp    the pop-up's state and opening, its update and login-item rows, the pin
//                               and sort controls

#include "Platform/Log/Log.h"
#include "RumoApp/App/AppBus.h"
#include "RumoApp/App/AppDefaults.h"
#include "RumoApp/Control/LoginItemRow.h"
#include "RumoApp/Notifications/ScreenWatch.h"
#include "RumoApp/Notifications/SleepWatch.h"
#include "RumoApp/PanelWindow/CursorShield.h"
#include "RumoApp/PanelWindow/FloatingPanel.h"
#include "RumoApp/PanelWindow/FrameGlide.h"
#include "RumoApp/PanelWindow/PanelGeometry.h"
#include "RumoApp/PanelWindow/PanelParts.h"
#include "RumoApp/ProcessEnding/EndingAlerts.h"
#include "RumoApp/ProcessEnding/ProcessEnding.h"
#include "RumoApp/Sampling/SamplingMode.h"
#include "RumoApp/Sampling/StatusTick.h"
#include "RumoApp/Sampling/WindowObserver.h"
#include "RumoApp/Settings/ConfigWatcher.h"
#include "RumoApp/StatusItem/StatusItem.h"
#include "RumoApp/StatusItem/StatusReading.h"
#include "RumoApp/Update/UpdateSchedule.h"
#include "RumoApp/Update/Updater.h"
#include "RumoCore/Config/Config.h"
#include "RumoCore/Model/Snapshot.h"
#include "RumoSensors/Control/ProcessControl.h"
#include "RumoSensors/Sampler/SystemSampler.h"
#include "RumoUI/Control/ControlPanel.h"
#include "RumoUI/Panel/ResizeHalo.h"

#include <QDBusConnection>
#include <QObject>
#include <QSettings>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo::app {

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

    // The minimum layout: the smallest the window's content may get.
    static const LayoutChoice minimumLayout;

    explicit AppDelegate(Parts parts = {});
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // --- Start-up and lifecycle (App/Launch.cpp, App/AppDelegate.cpp)

    // The start-up; whatever follows the machine shape runs once it is known (shapeWork).
    void applicationDidFinishLaunching();
    // Launching the running app again (the desktop's Activate): logs, brings the panel forward; false.
    bool applicationShouldHandleReopen();
    void quit();
    // Shown and in front, without taking focus from the active application; the card, the chip and the
    // pop-up closed.
    void orderFront();
    void orderOut();

    // --- The panel window (PanelWindow/PanelBuild.cpp, PanelWindow/PanelResize.cpp)

    void buildPanel();
    void applyResizable();
    void placeHalo();
    void pullOnScreen();
    Anchor nearestCorner() const;
    void hug(Anchor keeping, bool animated);
    void relayout();
    void snapToMargins();
    void endResize();
    // The edge drag: runs until the button is up.
    void resize(ui::PanelEdges edges);
    // The size request: a text such as "640x480".
    void resize(const std::optional<QString>& request);
    void windowDidMove();
    void windowWillStartLiveResize();
    void windowDidResize();
    void windowDidEndLiveResize();

    // --- Sampling (Sampling/Sampling.cpp)

    void updateSampling(bool restart);
    void ingest(Snapshot snapshot);
    // Learns the shape from two samples when none is stored, then calls `then`: at once with a stored
    // shape, else from the event loop after the pause between the samples.
    void restoreMachineShape(std::function<void()> then);
    void saveMachineShape();
    void windowDidChangeOcclusionState();
    Visibility visibility() const;

    // --- The status item (App/StatusItemWiring.cpp)

    // Makes or removes the item as menuBar says; new readings only when menuBarShows changed.
    void updateStatusItem();
    void setStatusFigures(const Snapshot& snapshot);
    void drawStatusItem();
    // The item's primary click: hides a visible, uncovered panel, else brings it forward.
    void statusItemActivated();
    // The item's secondary or Control click, at the point the pop-up opens.
    void statusItemMenu(ui::Point at);

    // --- The environment and the bus requests (App/Environment.cpp)

    void observeEnvironment();
    // The bus requests, followed from the first turn and held until the start has finished.
    void listenForRequests();
    void environmentChanged();
    // logind's wake: a fresh sampler, then the update check when one is due.
    void didWake();
    void screensChanged();
    void showRequested(const std::optional<QString>& from);
    // Hides a visible panel (covered or not), else brings it forward.
    void togglePanel();
    // The bus's "update" request: a check that installs, whatever the mode.
    void checkForUpdate();

    // --- Action messages (App/Actions.cpp)

    void showPanel();
    void hidePanel();
    void toggleFloating();
    void toggleMenuBar();
    // A palette's or a module's raw text; any other text does nothing.
    void choosePalette(std::string_view name);
    void toggleModule(std::string_view name);
    void installUpdate();

    // --- The settings file (Settings/ApplySettings.cpp)

    void watchConfig();
    void openConfig();
    void apply(const Config& config);

    // --- Updates (App/StartUpdates.cpp)

    void startUpdates();

    // --- The control pop-up (Control/*.cpp)

    // Made on the first call, with its callbacks set.
    ui::ControlPanel& control();
    // A fresh state on every call: the settings in force, the panel's visibility, the unreadable modules,
    // the update row's texts and the login item now.
    ui::ControlPanel::State controlState() const;
    std::string updateStatus() const;
    std::string updateAction() const;
    // Opens the control pop-up at a screen point, for the process row with that key if any.
    void showControl(ui::Point at, const std::optional<std::string>& processKey);
    // Refreshes the control pop-up with a fresh state when it shows.
    void refreshControlIfShown();
    void updateButtonPressed();
    void loginItemPressed();
    void togglePin();
    void setProcessSort(ProcessSort sort);

    // --- State, in the order the shell's parts use it

    std::unique_ptr<QSettings> userDefaults; // shared with the updater
    AppDefaults defaults;
    PanelModel model;
    std::unique_ptr<SystemSampler> sampler;
    Updater updater;
    UpdateSchedule updates; // holds the update timer
    std::unique_ptr<FloatingPanel> panel;
    std::unique_ptr<StatusItem> statusItem;
    std::unique_ptr<ConfigWatcher> configWatcher;
    QTimer snapWork;  // the pending snap to the margins
    QTimer shapeWork; // the machine shape's second sample at start-up, and the rest of the start after it
    SamplingMode samplingMode = SamplingMode::off;
    std::optional<ui::Rect> resizeStart;
    bool edgeResizing = false;
    bool settling = false;
    FrameGlide glide;
    FrameGlide snapMotion{PanelGeometry::snapDuration, FrameGlide::easeInEaseOut};
    CursorShield shield;
    ui::ResizeHalo halo;
    std::vector<StatusReading> statusReadings;
    StatusTick statusTick;
    std::unique_ptr<LoginItemSwitch> loginItem;
    ProcessControl processControl;
    MessageBoxPresenter alerts;
    ProcessEnding ending;
    std::unique_ptr<WindowObserver> observer;
    std::unique_ptr<AppBus> appBus;
    std::unique_ptr<SleepWatch> sleepWatch;
    std::unique_ptr<ScreenWatch> screenWatch;

    // This copy's bundle: the outermost ".app" folder holding the executable, else its folder.
    static std::string bundlePath();

private:
    // Runs on the sampler's queue: hands the snapshot to the main thread and nothing else.
    SystemSampler::Handler snapshotHandler();
    // The frame's size once pixel-rounded, as the model's fitting wants it.
    ui::Size frameSize() const;
    // The start-up's steps from the panel on, once the machine shape is known.
    void finishLaunching();
    // "shown" or "hidden", for the show requests' log lines.
    std::string panelWas() const;

    std::function<std::unique_ptr<WindowObserver>(FloatingPanel&)> makeObserver_;
    QDBusConnection bus_;
    std::unique_ptr<ui::ControlPanel> control_;
    QDBusConnection systemBus_;
    std::optional<StatusItem::Parts> statusItemParts_;
};

} // namespace rumo::app
