#include "RumoApp/App/AppDelegate.h"

#include "RumoApp/Defaults/UserDefaults.h"
#include "RumoSensors/LoginItem/LoginItem.h"

#include <QCoreApplication>

#include <unistd.h>

namespace rumo::app {

const sys::Log& lifecycleLog() {
    static const sys::Log log("lifecycle");
    return log;
}

const LayoutChoice AppDelegate::minimumLayout{{Tier::micro, 1, 0, std::nullopt, false}, 0.45, 0, 0};

AppDelegate::AppDelegate(Parts parts)
    : userDefaults(UserDefaults::open())
    , defaults(*userDefaults)
    , sampler(parts.sampler ? std::move(parts.sampler) : std::make_unique<SystemSampler>())
    , updater(UpdaterEnvironment::system(*userDefaults, [this] { quit(); }))
    , updates(updater, *userDefaults,
              {[this] { return control().isShown(); }, [this] { control().refresh(controlState()); },
               [this] { return panel && panel->isVisible(); }})
    , loginItem(parts.loginItem ? std::move(parts.loginItem) : std::make_unique<SystemLoginItem>())
    , processControl(ProcessControl::system())
    , ending(processControl, alerts, static_cast<std::int32_t>(::getpid()))
    , makeObserver_(std::move(parts.observer))
    , bus_(parts.bus ? *parts.bus : QDBusConnection::sessionBus())
    , systemBus_(parts.systemBus ? *parts.systemBus : QDBusConnection::systemBus())
    , statusItemParts_(std::move(parts.statusItem)) {
    snapWork.setSingleShot(true);
    snapWork.setInterval(static_cast<int>(PanelGeometry::snapDelay * 1000));
    connect(&snapWork, &QTimer::timeout, this, [this] { snapToMargins(); });
}

AppDelegate::~AppDelegate() {
    // Nothing runs after this: no tick, no glide, no pending snap.
    sampler.reset();
    // Nor any request from outside: the bus, the settings file, the tray, the system.
    appBus.reset();
    configWatcher.reset();
    statusItem.reset();
    sleepWatch.reset();
    screenWatch.reset();
    glide.stop();
    snapMotion.stop();
    snapWork.stop();
    halo.detach();
    shield.release();
    observer.reset();
    // The canvas is the model's: take it out of the window before the window goes.
    if (panel && model.canvasView()) {
        model.canvasView()->setParent(nullptr);
    }
    panel.reset();
    defaults.sync();
}

void AppDelegate::quit() {
    defaults.sync();
    // exit, not quit: Qt 6's quit first closes every window, and the panel is never closed.
    QCoreApplication::exit(0);
}

void AppDelegate::orderFront() {
    if (!panel) {
        return;
    }
    // The card, the chip and the pop-up close first. Raised again after the panel they would not stay
    // above it: a window manager restacks the panel when it gets to the request, after our raises.
    if (panel->isVisible()) {
        model.canvasView()->dismissHover();
    }
    if (control_) {
        control_->dismiss();
    }
    panel->bringForward();
}

void AppDelegate::orderOut() {
    if (panel) {
        panel->hide();
    }
}

std::string AppDelegate::bundlePath() {
    const QString executable = QCoreApplication::applicationFilePath();
    if (executable.isEmpty()) {
        return {};
    }
    return bundleOf(executable.toStdString()).string();
}

std::string AppDelegate::panelWas() const {
    return panel && panel->isVisible() ? "shown" : "hidden";
}

ui::Size AppDelegate::frameSize() const {
    return panel ? panel->frame().size() : PanelGeometry::initialSize;
}

} // namespace rumo::app
