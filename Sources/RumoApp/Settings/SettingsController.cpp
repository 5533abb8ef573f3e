/*
 * Brings changes from the settings file and from the app's controls to one place, apply, which
 * works out what differs and passes it on through the hooks. An edit copies the record in force,
 * changes the copy, writes that one key to the file and applies the copy at once, so the new
 * setting holds even when the file cannot be written. While the watch runs, such a write also
 * brings a reload about 0.15 s later.
 */
#include "RumoApp/Settings/SettingsController.h"

#include "RumoApp/Settings/ConfigStore.h"
#include "RumoApp/Settings/OpenConfig.h"
#include "RumoSensors/Pointer/Pointer.h"

#include <algorithm>
#include <string>

namespace rumo::app {

SettingsController::SettingsController(Hooks hooks)
    : hooks_(std::move(hooks)) {}

SettingsController::~SettingsController() = default;

void SettingsController::watch() {
    // The fallback is read at reload time, so a file that does not decode keeps the settings in
    // force then, not those from when the watch began.
    watcher_ = std::make_unique<ConfigWatcher>([this] { apply(ConfigStore::load(hooks_.current())); });
    watcher_->watchConfig();
}

void SettingsController::open() {
    openConfig();
}

void SettingsController::apply(const Config& config) {
    // A copy, because current returns a reference and take may change the record behind it; the
    // comparison after take needs the earlier values.
    const Config old = hooks_.current();
    const bool restart = config.interval != old.interval || config.shown() != old.shown() ||
                         config.menuBar != old.menuBar || config.menuBarShows != old.menuBarShows;
    const bool ladderChanged = hooks_.take(config);
    const Config& now = hooks_.current();
    if (now.resizeEdges != old.resizeEdges) {
        // X11 has no background-cursor property (a window's cursor shows whether or not its application is
        // active): the switch succeeds and changes nothing.
        Pointer::setCursorInBackground(now.resizeEdges);
        hooks_.resizeEdgesChanged(now.resizeEdges);
    }
    hooks_.applied(ladderChanged, restart);
}

void SettingsController::togglePin() {
    Config changed = hooks_.current();
    changed.floating = !changed.floating;
    ConfigStore::update("floating", changed.floating ? "true" : "false");
    apply(changed);
}

void SettingsController::toggleMenuBar() {
    Config changed = hooks_.current();
    changed.menuBar = !changed.menuBar;
    ConfigStore::update("menuBar", changed.menuBar ? "true" : "false");
    apply(changed);
}

void SettingsController::setProcessSort(ProcessSort sort) {
    // Choosing the present order again neither writes the file nor applies anything.
    if (sort == hooks_.current().processSort) {
        return;
    }
    Config changed = hooks_.current();
    changed.processSort = sort;
    ConfigStore::update("processSort", "\"" + std::string(rawValue(sort)) + "\"");
    apply(changed);
}

void SettingsController::choosePalette(std::string_view name) {
    const std::optional<PaletteID> palette = fromRawValue<PaletteID>(name);
    if (!palette) {
        return;
    }
    Config changed = hooks_.current();
    changed.palette = *palette;
    ConfigStore::update("palette", "\"" + std::string(rawValue(*palette)) + "\"");
    apply(changed);
}

void SettingsController::toggleModule(std::string_view name) {
    const std::optional<ModuleID> module = fromRawValue<ModuleID>(name);
    if (!module) {
        return;
    }
    Config changed = hooks_.current();
    const auto shown = changed.shown();
    // The new state is the opposite of the present one: a module found among the shown ones gives
    // false and is hidden.
    const bool on = std::find(shown.begin(), shown.end(), *module) == shown.end();
    const Config::Edit edit = changed.setShown(*module, on);
    ConfigStore::update(edit.key, edit.value);
    apply(changed);
}

} // namespace rumo::app
