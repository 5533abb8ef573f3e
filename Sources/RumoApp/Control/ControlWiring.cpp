// The control pop-up, made on first use: its callbacks lead back into the delegate, held weakly, except the
// settings file's edit, which is worth keeping even when the delegate is gone.
#include "RumoApp/App/AppDelegate.h"

#include "RumoApp/Settings/ConfigStore.h"
#include "RumoApp/Settings/OpenConfig.h"

#include <QPointer>

namespace rumo::app {

ui::ControlPanel& AppDelegate::control() {
    if (control_) {
        return *control_;
    }
    control_ = std::make_unique<ui::ControlPanel>(controlState());
    ui::ControlPanel& popUp = *control_;
    QPointer<AppDelegate> self(this);
    popUp.onChange = [self](const Config& config, const std::string& key, const std::string& value) {
        ConfigStore::update(key, value);
        if (self) {
            self->apply(config);
        }
    };
    popUp.onTogglePanel = [self] {
        if (self) {
            self->togglePanel();
        }
    };
    popUp.onQuit = [self] {
        if (self) {
            self->quit();
        }
    };
    popUp.onOpenFile = [self] {
        if (self) {
            self->openConfig();
        }
    };
    popUp.onUpdate = [self] {
        if (self) {
            self->updateButtonPressed();
        }
    };
    popUp.onLoginItem = [self] {
        if (self) {
            self->loginItemPressed();
        }
    };
    popUp.onEndProcess = [self](bool force) {
        if (self) {
            self->ending.end(force);
        }
    };
    return popUp;
}

void AppDelegate::refreshControlIfShown() {
    if (control().isShown()) {
        control().refresh(controlState());
    }
}

} // namespace rumo::app
