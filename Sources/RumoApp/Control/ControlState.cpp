// What the control pop-up shows and what its rows and the canvas's controls do in the delegate.
#include "RumoApp/App/AppDelegate.h"

#include "RumoApp/Control/ControlRules.h"
#include "RumoApp/Settings/ConfigStore.h"
#include "RumoApp/Update/UpdateTexts.h"

namespace rumo::app {

ui::ControlPanel::State AppDelegate::controlState() const {
    // A panel that is not built yet counts as visible, and the test order keeps the null pointer
    // from being dereferenced.
    return {model.config(),
            !panel || panel->isVisible(),
            unreadableModules(model.config(), model.snapshot()),
            updateStatus(),
            updateAction(),
            loginItem->state()};
}

std::string AppDelegate::updateStatus() const {
    return UpdateTexts::status(updater.current(), updater.state());
}

std::string AppDelegate::updateAction() const {
    return UpdateTexts::action(updater.state(), updater.canInstall());
}

void AppDelegate::showControl(ui::Point at, const std::optional<std::string>& processKey) {
    std::optional<ProcessContext> context;
    if (processKey) {
        // The row may have gone between the click and this lookup; context then stays empty, just
        // as it does without a key, and the check below handles both.
        if (auto row = processRow(model.snapshot(), *processKey)) {
            context = ending.context(*row);
        }
    }
    if (!context) {
        // A key that left the snapshot must not end what the last opening aimed at.
        ending.clearTarget();
    }
    control().show(controlState(), at, context);
}

void AppDelegate::updateButtonPressed() {
    updates.updateButtonPressed(model.config().updates);
}

void AppDelegate::loginItemPressed() {
    const auto after = pressLoginItem(*loginItem, lifecycleLog());
    // None comes back when the login item is not installed or its state is unknown; nothing was
    // switched, so the pop-up is left as it is.
    if (!after) {
        return;
    }
    if (*after == LoginItemState::needsApproval) {
        control().dismiss();
        loginItem->openSettings();
    } else {
        control().refresh(controlState());
    }
}

void AppDelegate::togglePin() {
    // The change is made on a copy, because apply is what brings a new configuration into force;
    // the file is written first.
    Config changed = model.config();
    changed.floating = !changed.floating;
    ConfigStore::update("floating", changed.floating ? "true" : "false");
    apply(changed);
}

void AppDelegate::setProcessSort(ProcessSort sort) {
    // Choosing the current order again ends here, without a file write or an apply.
    if (sort == model.config().processSort) {
        return;
    }
    Config changed = model.config();
    changed.processSort = sort;
    // The value is passed as it stands in the file, so a text carries its own quotes, unlike the
    // bare true or false in togglePin.
    ConfigStore::update("processSort", "\"" + std::string(rawValue(sort)) + "\"");
    apply(changed);
}

} // namespace rumo::app
