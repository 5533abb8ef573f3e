/*
 * Connects the control pop-up with the panel model, the updater, process ending and the login
 * item. Opening or refreshing it pushes a newly built state in; presses come back through the
 * callbacks set in popUp and go on to a collaborator or a hook. The model is only read here, so a
 * changed setting takes effect through hooks_.apply.
 */
#include "RumoApp/Control/ControlController.h"

#include "RumoApp/Control/ControlRules.h"
#include "RumoApp/Settings/ConfigStore.h"

namespace rumo::app {

ControlController::ControlController(const ui::PanelModel& model, UpdateController& updates,
                                     EndingController& ending, std::unique_ptr<LoginItemSwitch> loginItem,
                                     const sys::Log& log, Hooks hooks)
    : model_(model)
    , updates_(updates)
    , ending_(ending)
    , loginItem_(loginItem ? std::move(loginItem) : std::make_unique<SystemLoginItem>())
    , log_(log)
    , hooks_(std::move(hooks)) {}

ControlController::~ControlController() = default;

ui::ControlPanel& ControlController::popUp() {
    if (popUp_) {
        return *popUp_;
    }
    // state() runs while popUp_ is still null, so it must not call popUp(), which would recurse.
    popUp_ = std::make_unique<ui::ControlPanel>(state());
    ui::ControlPanel& popUp = *popUp_;
    // The pop-up is the controller's, so its callbacks cannot outlive it; the settings file's edit is
    // written before anything else runs.
    popUp.onChange = [this](const Config& config, const std::string& key, const std::string& value) {
        ConfigStore::update(key, value);
        hooks_.apply(config);
    };
    popUp.onTogglePanel = [this] { hooks_.togglePanel(); };
    popUp.onQuit = [this] { hooks_.quit(); };
    popUp.onOpenFile = [this] { hooks_.openFile(); };
    popUp.onUpdate = [this] { updateButtonPressed(); };
    popUp.onLoginItem = [this] { loginItemPressed(); };
    popUp.onEndProcess = [this](bool force) { ending_.end(force); };
    return popUp;
}

ui::ControlPanel::State ControlController::state() const {
    return {model_.config(),   hooks_.panelVisible(), unreadableModules(model_.config(), model_.snapshot()),
            updates_.status(), updates_.action(),     loginItem_->state()};
}

void ControlController::show(ui::Point at, const std::optional<std::string>& processKey) {
    // aim is called on every opening, with none when no key was given or its row has left the
    // snapshot, so the context passed on is always this opening's result.
    const std::optional<ProcessContext> context =
        ending_.aim(processKey ? processRow(model_.snapshot(), *processKey) : std::nullopt);
    popUp().show(state(), at, context);
}

void ControlController::refreshIfShown() {
    // isShown() is false while popUp_ is null, which makes the dereference below valid and keeps a
    // refresh from building the pop-up.
    if (isShown()) {
        popUp_->refresh(state());
    }
}

void ControlController::dismiss() {
    if (popUp_) {
        popUp_->dismiss();
    }
}

void ControlController::updateButtonPressed() {
    updates_.buttonPressed(model_.config().updates);
}

void ControlController::loginItemPressed() {
    const auto after = pressLoginItem(*loginItem_, log_);
    if (!after) {
        return;
    }
    // Here the pop-up closes before the settings open; after any other result it is refreshed to
    // show the new state.
    if (*after == LoginItemState::needsApproval) {
        popUp().dismiss();
        loginItem_->openSettings();
    } else {
        popUp().refresh(state());
    }
}

} // namespace rumo::app
