#pragma once
// The settings file in the app's hands: the watch that reloads it, opening it in the user's editor, the
// one-key edits the menus and the panel's controls make, and apply, which works out what a new record
// changes and hands it on. What the record changes elsewhere is the coordinator's, through the hooks.
// Main thread.

#include "RumoApp/Settings/ConfigWatcher.h"
#include "RumoCore/Config/Config.h"

#include <functional>
#include <memory>
#include <string_view>

namespace rumo::app {

class SettingsController {
public:
    struct Hooks {
        // The record in force.
        std::function<const Config&()> current;
        // Takes a new record in; true when the layout ladder changed with it.
        std::function<bool(const Config&)> take;
        // Edge resizing was switched, to `on`.
        std::function<void(bool on)> resizeEdgesChanged;
        // The rest of the app follows the record now in force; `restartSampling` when the sampler's
        // interval, modules or figures changed.
        std::function<void(bool ladderChanged, bool restartSampling)> applied;
    };

    explicit SettingsController(Hooks hooks);
    ~SettingsController();
    SettingsController(const SettingsController&) = delete;
    SettingsController& operator=(const SettingsController&) = delete;

    // Reloads the file into apply on every save.
    void watch();
    void stopWatching() { watcher_.reset(); }
    void open();
    void apply(const Config& config);

    // Each writes its one key and applies the changed record at once.
    void togglePin();
    void toggleMenuBar();
    void setProcessSort(ProcessSort sort);
    // A palette's or a module's raw text; any other text does nothing.
    void choosePalette(std::string_view name);
    void toggleModule(std::string_view name);

private:
    Hooks hooks_;
    std::unique_ptr<ConfigWatcher> watcher_;
};

} // namespace rumo::app
