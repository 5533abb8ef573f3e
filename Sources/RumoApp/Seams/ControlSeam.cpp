// The control wiring's seam: the canvas's pin and sort controls change the settings as the wiring will;
// the context menu opens nothing until the wiring makes the control pop-up.
#include "RumoApp/App/AppDelegate.h"

#include "RumoApp/Settings/ConfigStore.h"

namespace rumo::app {

void AppDelegate::togglePin() {
    Config changed = model.config();
    changed.floating = !changed.floating;
    ConfigStore::update("floating", changed.floating ? "true" : "false");
    apply(changed);
}

void AppDelegate::setProcessSort(ProcessSort sort) {
    if (sort == model.config().processSort) {
        return;
    }
    Config changed = model.config();
    changed.processSort = sort;
    ConfigStore::update("processSort", "\"" + std::string(rawValue(sort)) + "\"");
    apply(changed);
}

void AppDelegate::showControl(ui::Point, const std::optional<std::string>&) {}

void AppDelegate::refreshControlIfShown() {}

} // namespace rumo::app
