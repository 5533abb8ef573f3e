// The environment's seam: the bus requests a second copy or a launcher sends (show, the desktop's Activate)
// and the size request, and the motion preferences. Wake, screen changes and the other requests join it
// with the environment work.
#include "RumoApp/App/AppDelegate.h"

#include "RumoUI/Theme/MotionPreferences.h"

namespace rumo::app {
void AppDelegate::observeEnvironment() {
    connect(&ui::MotionPreferences::shared(), &ui::MotionPreferences::changed, this,
            [this] { environmentChanged(); });
    appBus = std::make_unique<AppBus>(bus_);
    appBus->onShow = [this](std::optional<QString> from) { showRequested(from); };
    appBus->onSize = [this](std::optional<QString> request) { resize(request); };
    appBus->onActivate = [this] { applicationShouldHandleReopen(); };
    appBus->listen();
}

void AppDelegate::environmentChanged() {
    QMetaObject::invokeMethod(
        this, [this] { model.motionAllowed = ui::MotionPreferences::shared().motionAllowed(); },
        Qt::QueuedConnection);
}

void AppDelegate::showRequested(const std::optional<QString>& from) {
    if (from) {
        lifecycleLog().info("show: asked by a second copy started from " + from->toStdString() +
                            "; this one runs from " + bundlePath() + ", panel was " + panelWas());
    } else {
        lifecycleLog().info("show: asked by the rumo command, panel was " + panelWas());
    }
    showPanel();
}

void AppDelegate::showPanel() {
    pullOnScreen();
    orderFront();
    placeHalo();
    updateSampling(false);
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

void AppDelegate::installUpdate() {
    updates.installUpdate();
}

void AppDelegate::hidePanel() {
    model.canvasView()->dismissHover();
    orderOut();
    placeHalo();
    updateSampling(false);
}

} // namespace rumo::app
