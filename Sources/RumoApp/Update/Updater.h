#pragma once
// Keeps the application current: once a day (when the settings allow it) it asks the release server for the
// latest release, offers a newer one or installs it at once, and restarts into it. Progress is its `state`,
// announced through `onChange`; failures are logged under "update". Main thread only; transfers and tool
// runs never block it, and a request while a check or an installation runs is dropped, not queued.

#include "Platform/Log/Log.h"
#include "RumoApp/Update/UpdateNetwork.h"
#include "RumoApp/Update/UpdaterEnvironment.h"
#include "RumoApp/Update/UpdaterState.h"
#include "RumoCore/Update/AppVersion.h"
#include "RumoCore/Update/ReleaseInfo.h"
#include "RumoCore/Update/UpdateMode.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace rumo::app {

class Installation;

class Updater {
public:
    using State = UpdaterState;
    using Failure = UpdateFailure;

    static constexpr double checkInterval = 86'400; // seconds between checks that found a release
    static constexpr std::string_view lastCheckKey = "lastUpdateCheck";

    explicit Updater(UpdaterEnvironment environment);
    ~Updater();
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    // Set by the app shell.
    UpdateMode mode = UpdateMode::install;
    std::function<void()> onChange;     // after every change of `state`
    std::function<void()> willRelaunch; // just before the application terminates for a restart

    const State& state() const { return state_; }
    // The newer release the last successful check found.
    const std::optional<ReleaseInfo>& found() const { return found_; }
    bool busy() const { return busy_; }

    // The running version: the bundle's CFBundleShortVersionString, read once; none when the app does not
    // run from a bundle that names one.
    const std::optional<AppVersion>& current() const;
    // Known version, a ".app" bundle of identifier "dev.rumo.app", in a folder the user may write.
    bool canInstall() const;

    // Checks when the mode is not off, the version is known and a day has passed since the last check.
    void checkIfDue();
    // One check, then an installation when asked and allowed. `done` (optional) runs when it is over, at
    // once when the request is dropped.
    void check(bool install, std::function<void()> done = {});
    // Installs `found`, when there is one, nothing runs and canInstall holds.
    void installFound();

    // Clears away what killed installations left beside the bundle (none that a running one holds).
    void removeLeftovers() const;

    const sys::Log& log() const { return log_; }

private:
    void setState(State state);
    void install(const ReleaseInfo& release, std::function<void()> done);
    void fail(const Failure& failure);
    void readBundle() const;

    UpdaterEnvironment environment_;
    sys::Log log_{"update"};
    State state_ = State::idle();
    std::optional<ReleaseInfo> found_;
    bool busy_ = false;
    mutable bool bundleRead_ = false;
    mutable std::optional<AppVersion> current_;
    mutable std::optional<std::string> identifier_;
    UpdateNetwork network_;
    // Owns the transfers and child processes of checks, so they end with the updater.
    QObject context_;
    QPointer<Installation> installation_;
};

} // namespace rumo::app
