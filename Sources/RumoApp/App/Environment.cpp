// What the app hears from outside: the motion preferences, logind's wake, the screens, and the requests on
// the session bus (a second copy's show, the command line's show, toggle, quit, size and update, the
// desktop's Activate).
#include "RumoApp/App/AppDelegate.h"

#include "RumoApp/App/AppBus.h"
#include "RumoApp/Notifications/ScreenWatch.h"
#include "RumoApp/Notifications/ShowRequest.h"
#include "RumoApp/Notifications/SleepWatch.h"
#include "RumoUI/Panel/PanelCanvasView.h"
#include "RumoUI/Theme/MotionPreferences.h"

namespace rumo::app {

void AppDelegate::observeEnvironment() {
    connect(&ui::MotionPreferences::shared(), &ui::MotionPreferences::changed, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { model.motionAllowed = ui::MotionPreferences::shared().motionAllowed(); },
            Qt::QueuedConnection);
    });
    sleepWatch_ = std::make_unique<SleepWatch>(systemBus_);
    sleepWatch_->onWake = [this] { didWake(); };
    sleepWatch_->listen();
    screenWatch_ = std::make_unique<ScreenWatch>();
    screenWatch_->onChange = [this] { screensChanged(); };
}

void AppDelegate::listenForRequests() {
    appBus_ = std::make_unique<AppBus>(bus_);
    appBus_->hold();
    appBus_->onShow = [this](std::optional<QString> from) { showRequested(from); };
    appBus_->onToggle = [this] { togglePanel(); };
    appBus_->onQuit = [this] { quit(); };
    appBus_->onSize = [this](std::optional<QString> request) { resize(request); };
    appBus_->onUpdate = [this] { checkForUpdate(); };
    appBus_->onActivate = [this] { applicationShouldHandleReopen(); };
    appBus_->listen();
}

void AppDelegate::didWake() {
    updateSampling(true);
    updates.checkIfDue();
}

void AppDelegate::showRequested(const std::optional<QString>& from) {
    ShowRequest::log(lifecycleLog(), from, bundlePath(), panelWindow.visible());
    showPanel();
}

void AppDelegate::togglePanel() {
    if (panelWindow.visible()) {
        hidePanel();
    } else {
        showPanel();
    }
}

} // namespace rumo::app
