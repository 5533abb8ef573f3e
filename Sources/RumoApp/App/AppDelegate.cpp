#include "RumoApp/App/AppDelegate.h"

#include "RumoApp/App/AppBus.h"
#include "RumoApp/Defaults/UserDefaults.h"
#include "RumoApp/Notifications/ScreenWatch.h"
#include "RumoApp/Notifications/SleepWatch.h"
#include "RumoSensors/LoginItem/LoginItem.h"
#include "RumoUI/Panel/PanelCanvasView.h"

#include <QCoreApplication>

namespace rumo::app {

const sys::Log& lifecycleLog() {
    static const sys::Log log("lifecycle");
    return log;
}

AppDelegate::AppDelegate(Parts parts)
    : makeObserver_(std::move(parts.observer))
    , bus_(parts.bus ? *parts.bus : QDBusConnection::sessionBus())
    , systemBus_(parts.systemBus ? *parts.systemBus : QDBusConnection::systemBus())
    , userDefaults(UserDefaults::open())
    , defaults(*userDefaults)
    , updates(*userDefaults, [this] { quit(); },
              {[this] { return controls.isShown(); }, [this] { control().refresh(controlState()); },
               [this] { return panelWindow.visible(); }})
    , settings({[this]() -> const Config& { return model.config(); },
                [this](const Config& config) { return model.apply(config); },
                [this](bool on) { panelWindow.resizeEdgesChanged(on); },
                [this](bool ladderChanged, bool restart) { settingsApplied(ladderChanged, restart); }})
    , status(bus_, std::move(parts.statusItem),
             {[this] { statusItemActivated(); }, [this](ui::Point at) { showControl(at, std::nullopt); }})
    , sampling(std::move(parts.sampler), model, defaults, lifecycleLog(),
               {[this] { return status.item != nullptr; }, [this] { relayout(); },
                [this](const Snapshot& snapshot) { status.take(snapshot); }})
    , controls(model, updates, ending, std::move(parts.loginItem), lifecycleLog(),
               {[this] { return !panelWindow.panel || panelWindow.panel->isVisible(); },
                [this](const Config& config) { apply(config); }, [this] { togglePanel(); },
                [this] { quit(); }, [this] { openConfig(); }})
    , panelWindow(model, defaults,
                  {[this] { togglePin(); }, [this] { hidePanel(); },
                   [this](ProcessSort sort) { setProcessSort(sort); },
                   [this](ui::Point at, std::optional<std::string> key) { showControl(at, key); }}) {}

AppDelegate::~AppDelegate() {
    // Nothing runs after this: no tick, no glide, no pending snap.
    sampling.stop();
    // Nor any request from outside: the bus, the settings file, the tray, the system.
    appBus_.reset();
    settings.stopWatching();
    status.remove();
    sleepWatch_.reset();
    screenWatch_.reset();
    panelWindow.stopMotion();
    sampling.unobserve();
    panelWindow.close();
    defaults.sync();
}

void AppDelegate::quit() {
    defaults.sync();
    // exit, not quit: Qt 6's quit first closes every window, and the panel is never closed.
    QCoreApplication::exit(0);
}

void AppDelegate::orderFront() {
    FloatingPanel* panel = panelWindow.panel.get();
    if (!panel) {
        return;
    }
    // The card, the chip and the pop-up close first. Raised again after the panel they would not stay
    // above it: a window manager restacks the panel when it gets to the request, after our raises.
    if (panel->isVisible()) {
        model.canvasView()->dismissHover();
    }
    controls.dismiss();
    panel->bringForward();
}

void AppDelegate::orderOut() {
    if (panelWindow.panel) {
        panelWindow.panel->hide();
    }
}

void AppDelegate::buildPanel() {
    panelWindow.build();
    FloatingPanel& panel = *panelWindow.panel;
    sampling.observe(makeObserver_ ? makeObserver_(panel) : std::make_unique<PanelWindowObserver>(&panel));
}

std::string AppDelegate::bundlePath() {
    const QString executable = QCoreApplication::applicationFilePath();
    if (executable.isEmpty()) {
        return {};
    }
    return bundleOf(executable.toStdString()).string();
}

std::string AppDelegate::panelWas() const {
    return panelWindow.visible() ? "shown" : "hidden";
}

} // namespace rumo::app
