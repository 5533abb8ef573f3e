// The settings file in the delegate's hands: the watch that reloads it into apply, opening it in the
// user's editor, and apply itself, which brings every part of the app to a new record.
#include "RumoApp/App/AppDelegate.h"

#include "RumoApp/Settings/ConfigStore.h"
#include "RumoApp/Settings/OpenConfig.h"
#include "RumoSensors/Pointer/Pointer.h"

namespace rumo::app {

void AppDelegate::watchConfig() {
    configWatcher = std::make_unique<ConfigWatcher>([this] { apply(ConfigStore::load(model.config())); });
    configWatcher->watchConfig();
}

void AppDelegate::openConfig() {
    app::openConfig();
}

void AppDelegate::apply(const Config& config) {
    const Config old = model.config();
    const bool restart = config.interval != old.interval || config.shown() != old.shown() ||
                         config.menuBar != old.menuBar || config.menuBarShows != old.menuBarShows;
    const bool ladderChanged = model.apply(config);
    const Config& now = model.config();
    if (now.resizeEdges != old.resizeEdges) {
        // X11 has no background-cursor property (a window's cursor shows whether or not its application is
        // active): the switch succeeds and changes nothing.
        Pointer::setCursorInBackground(now.resizeEdges);
        if (now.resizeEdges) {
            shield.prepare();
        } else {
            shield.release();
        }
        applyResizable();
    }
    if (panel) {
        panel->setFloating(now.floating);
    }
    updateStatusItem();
    updater.mode = now.updates;
    refreshControlIfShown();
    if (ladderChanged) {
        relayout();
    } else {
        model.render(false);
    }
    updateSampling(restart);
}

} // namespace rumo::app
