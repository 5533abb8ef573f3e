#pragma once
// The control pop-up's wiring: the pop-up, made on first use, the state it shows, its update, login-item
// and end-process rows, and its callbacks handed on to the coordinator. Main thread.

#include "Platform/Log/Log.h"
#include "RumoApp/Control/LoginItemRow.h"
#include "RumoApp/ProcessEnding/EndingController.h"
#include "RumoApp/Update/UpdateController.h"
#include "RumoCore/Config/Config.h"
#include "RumoUI/Control/ControlPanel.h"
#include "RumoUI/Panel/PanelModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rumo::app {

class ControlController {
public:
    struct Hooks {
        // Whether the panel window shows (true before it is built).
        std::function<bool()> panelVisible;
        // A setting changed in the pop-up, its key already written to the file.
        std::function<void(const Config&)> apply;
        std::function<void()> togglePanel;
        std::function<void()> quit;
        std::function<void()> openFile;
    };

    // Everything handed in must outlive the controller; `loginItem` is the system's when null.
    ControlController(const ui::PanelModel& model, UpdateController& updates, EndingController& ending,
                      std::unique_ptr<LoginItemSwitch> loginItem, const sys::Log& log, Hooks hooks);
    ~ControlController();
    ControlController(const ControlController&) = delete;
    ControlController& operator=(const ControlController&) = delete;

    // Made on the first call, with its callbacks set.
    ui::ControlPanel& popUp();
    // A fresh state on every call: the settings in force, the panel's visibility, the unreadable modules,
    // the update row's texts and the login item now.
    ui::ControlPanel::State state() const;
    // Opens the pop-up at a screen point, for the process row with that key if any.
    void show(ui::Point at, const std::optional<std::string>& processKey);
    // Whether the pop-up shows; false while it was never made.
    bool isShown() const { return popUp_ && popUp_->isShown(); }
    // Refreshes the pop-up with a fresh state when it shows.
    void refreshIfShown();
    // Closes the pop-up if it was ever made.
    void dismiss();
    void updateButtonPressed();
    void loginItemPressed();

private:
    const ui::PanelModel& model_;
    UpdateController& updates_;
    EndingController& ending_;
    std::unique_ptr<LoginItemSwitch> loginItem_;
    const sys::Log& log_;
    Hooks hooks_;
    std::unique_ptr<ui::ControlPanel> popUp_;
};

} // namespace rumo::app
