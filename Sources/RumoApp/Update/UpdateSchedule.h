#pragma once
// The app delegate's update parts: wiring the updater to the rest of the app, the first due-check 10 s
// after start-up and an hourly one after it, the "update" request from the bus, and the control panel's
// install action. The delegate owns one and hands it what it cannot know itself.

#include "RumoApp/Update/Updater.h"
#include "RumoCore/Update/UpdateMode.h"

#include <QObject>
#include <QSettings>
#include <QTimer>

#include <functional>

namespace rumo::app {

class UpdateSchedule {
public:
    static constexpr int firstCheckMs = 10'000;
    static constexpr int repeatMs = 3'600'000;
    static constexpr std::string_view startHiddenKey = "startHidden";

    // What the delegate answers for: whether the control panel shows (so the update row follows the
    // updater), refreshing it, and whether the panel window is visible (an update restart keeps it hidden).
    struct Hooks {
        std::function<bool()> controlShown;
        std::function<void()> refreshControl;
        std::function<bool()> panelVisible;
    };

    // Both must outlive the schedule.
    UpdateSchedule(Updater& updater, QSettings& defaults, Hooks hooks);

    // Clears away killed updates' leftovers, then sets the mode, the change and relaunch callbacks, the 10 s
    // check and the hourly timer. Once.
    void startUpdates(UpdateMode mode);
    // "update" from the bus: a check that installs, whatever the mode and the time of the last check.
    void checkForUpdate();
    // The control panel's install action.
    void installUpdate();
    // The row's action: install what was found, or check (installing when the mode says so).
    void updateButtonPressed(UpdateMode mode);

    const QTimer* updateTimer() const { return timer_; }

private:
    Updater& updater_;
    QSettings& defaults_;
    Hooks hooks_;
    QObject context_; // ends the delayed check and the timer with the schedule
    QTimer* timer_ = nullptr;
};

} // namespace rumo::app
