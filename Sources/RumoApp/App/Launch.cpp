/*
 * Starts the app in two stages: the bus, the settings and the shield first, then, from the
 * callback given to restoreMachineShape, the panel and all that needs it. Bus requests are held
 * from the first stage to the end of the second.
 */
#include "RumoApp/App/AppDelegate.h"

#include "RumoApp/App/AppBus.h"
#include "RumoApp/Settings/ConfigStore.h"
#include "RumoSensors/Pointer/Pointer.h"
#include "RumoUI/Text/FontCheck.h"
#include "RumoUI/Theme/MotionPreferences.h"

namespace rumo::app {

void AppDelegate::applicationDidFinishLaunching() {
    if (!ui::panelFamilyResolves()) {
        lifecycleLog().notice(ui::panelFamilyMissing);
    }
    listenForRequests();
    model.apply(ConfigStore::load(Config{}));
    Pointer::setCursorInBackground(model.config().resizeEdges);
    panelWindow.prepareShield();
    // The panel is laid out for the machine's shape, so everything from it on waits for the shape.
    sampling.restoreMachineShape([this] { finishLaunching(); });
}

void AppDelegate::finishLaunching() {
    buildPanel();
    updateStatusItem();
    observeEnvironment();
    watchConfig();
    // The observer reports only later changes, so the current preference is read here, before the
    // first render.
    model.motionAllowed = ui::MotionPreferences::shared().motionAllowed();
    model.render(false);
    // The flag serves one start: it is removed once read, so the next start shows the panel.
    if (defaults.flag(AppDefaults::startHiddenKey)) {
        defaults.remove(AppDefaults::startHiddenKey);
    } else {
        orderFront();
    }
    placeHalo();
    updateSampling(false);
    startUpdates();
    appBus_->release();
}

bool AppDelegate::applicationShouldHandleReopen() {
    lifecycleLog().info("show: the app was opened again, panel was " + panelWas());
    showPanel();
    return false;
}

} // namespace rumo::app
