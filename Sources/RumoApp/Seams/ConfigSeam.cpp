// The settings file's seam: the watch reloads the file into apply, and apply does what the panel needs of a
// new record (the layout, the window level, the update mode, the sampler). The menu bar and the control
// pop-up join it with their own work.
#include "RumoApp/App/AppDelegate.h"

#include "RumoApp/Settings/ConfigStore.h"

namespace rumo::app {

void AppDelegate::watchConfig() {
    configWatcher = std::make_unique<ConfigWatcher>([this] { apply(ConfigStore::load(model.config())); });
    configWatcher->watchConfig();
}

void AppDelegate::apply(const Config& config) {
    const Config old = model.config();
    const bool restart = config.interval != old.interval || config.shown() != old.shown() ||
                         config.menuBar != old.menuBar || config.menuBarShows != old.menuBarShows;
    const bool edgesChanged = config.resizeEdges != old.resizeEdges;
    const bool ladderChanged = model.apply(config);
    if (edgesChanged) {
        if (model.config().resizeEdges) {
            shield.prepare();
        } else {
            shield.release();
        }
        applyResizable();
    }
    if (panel) {
        panel->setFloating(model.config().floating);
    }
    updater.mode = model.config().updates;
    if (ladderChanged) {
        relayout();
    } else {
        model.render(false);
    }
    updateSampling(restart);
    refreshControlIfShown();
}

} // namespace rumo::app
