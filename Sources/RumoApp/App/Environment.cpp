// What the app hears from outside: the motion preferences, logind's wake, the screens, and the requests on
// the session bus (a second copy's show, the command line's show, toggle, quit, size and update, the
// desktop's Activate).
#include "RumoApp/App/AppDelegate.h"

#include "RumoApp/Notifications/ShowRequest.h"
#include "RumoUI/Theme/MotionPreferences.h"

namespace rumo::app {

void AppDelegate::observeEnvironment() {
    connect(&ui::MotionPreferences::shared(), &ui::MotionPreferences::changed, this,
            [this] { environmentChanged(); });
    sleepWatch = std::make_unique<SleepWatch>(systemBus_);
    sleepWatch->onWake = [this] { didWake(); };
    sleepWatch->listen();
    screenWatch = std::make_unique<ScreenWatch>();
    screenWatch->onChange = [this] { screensChanged(); };
}

void AppDelegate::listenForRequests() {
    appBus = std::make_unique<AppBus>(bus_);
    appBus->hold();
    appBus->onShow = [this](std::optional<QString> from) { showRequested(from); };
    appBus->onToggle = [this] { togglePanel(); };
    appBus->onQuit = [this] { quit(); };
    appBus->onSize = [this](std::optional<QString> request) { resize(request); };
    appBus->onUpdate = [this] { checkForUpdate(); };
    appBus->onActivate = [this] { applicationShouldHandleReopen(); };
    appBus->listen();
}

void AppDelegate::environmentChanged() {
    QMetaObject::invokeMethod(
        this, [this] { model.motionAllowed = ui::MotionPreferences::shared().motionAllowed(); },
        Qt::QueuedConnection);
}

void AppDelegate::didWake() {
    updateSampling(true);
    updater.checkIfDue();
}

void AppDelegate::screensChanged() {
    pullOnScreen();
    // One shield window per screen there is now.
    if (model.config().resizeEdges) {
        shield.prepare();
    }
}

void AppDelegate::showRequested(const std::optional<QString>& from) {
    ShowRequest::log(lifecycleLog(), from, bundlePath(), panel && panel->isVisible());
    showPanel();
}

void AppDelegate::togglePanel() {
    if (panel && panel->isVisible()) {
        model.canvasView()->dismissHover();
        orderOut();
    } else {
        pullOnScreen();
        orderFront();
    }
    placeHalo();
    updateSampling(false);
}

void AppDelegate::checkForUpdate() {
    updates.checkForUpdate();
}

} // namespace rumo::app
