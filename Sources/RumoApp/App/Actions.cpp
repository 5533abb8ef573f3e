// The action messages any menu or other sender aimed at the delegate may send: each settings change writes
// its one key and applies the changed record at once.
#include "RumoApp/App/AppDelegate.h"

#include "RumoApp/Settings/ConfigStore.h"

namespace rumo::app {

void AppDelegate::showPanel() {
    pullOnScreen();
    orderFront();
    placeHalo();
    updateSampling(false);
}

void AppDelegate::hidePanel() {
    model.canvasView()->dismissHover();
    orderOut();
    placeHalo();
    updateSampling(false);
}

void AppDelegate::toggleFloating() {
    togglePin();
}

void AppDelegate::toggleMenuBar() {
    Config changed = model.config();
    changed.menuBar = !changed.menuBar;
    ConfigStore::update("menuBar", changed.menuBar ? "true" : "false");
    apply(changed);
}

void AppDelegate::choosePalette(std::string_view name) {
    const std::optional<PaletteID> palette = fromRawValue<PaletteID>(name);
    if (!palette) {
        return;
    }
    Config changed = model.config();
    changed.palette = *palette;
    ConfigStore::update("palette", "\"" + std::string(rawValue(*palette)) + "\"");
    apply(changed);
}

void AppDelegate::toggleModule(std::string_view name) {
    const std::optional<ModuleID> module = fromRawValue<ModuleID>(name);
    if (!module) {
        return;
    }
    Config changed = model.config();
    const auto shown = changed.shown();
    const bool on = std::find(shown.begin(), shown.end(), *module) == shown.end();
    const Config::Edit edit = changed.setShown(*module, on);
    ConfigStore::update(edit.key, edit.value);
    apply(changed);
}

void AppDelegate::installUpdate() {
    updates.installUpdate();
}

} // namespace rumo::app
