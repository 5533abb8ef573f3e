/*
 * Resolves a sampled row to one process instance, a pid with its start time, and later ends that
 * instance. target() picks either the row's own process or the running application of its bundle,
 * and end() repeats the policy check, because time may pass between the two calls. Both go through
 * refusal(), which reads owner and start time anew on each call. This class caches no facts
 * between calls.
 */
#include "RumoSensors/Control/ProcessControl.h"

#include "Platform/Text/DrawnNames.h"
#include "RumoCore/ProcessControl/ProcessControlPolicy.h"

#include <csignal>
#include <unistd.h>

namespace rumo {

namespace {

// Trailing slashes go first, so "/Apps/Foo.app/" and "/Apps/Foo.app" both give "Foo.app"; a lone
// "/" gives an empty name. The result points into the argument's characters, which must outlive
// it.
std::string_view lastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

ProcessControl ProcessControl::system() {
    return ProcessControl(sys::ProcFacts(sys::Root::system()), ::getpid(), ::getuid());
}

ProcessControl::ProcessControl(sys::ProcFacts proc, std::int32_t selfPID, std::uint32_t userID,
                               const RunningApplications& apps)
    : proc_(std::move(proc))
    , selfPID_(selfPID)
    , userID_(userID)
    , apps_(&apps) {}

std::optional<ProcessFacts> ProcessControl::facts(std::int32_t pid) const {
    if (pid <= 0) {
        return std::nullopt;
    }
    auto owner = proc_.owner(pid);
    if (!owner) {
        return std::nullopt;
    }
    // With userID_ 1000, effective 1000 and real 0 gives 0, and so does effective 0 with real
    // 1000: both count as another user's process.
    const std::uint32_t user = owner->effective == userID_ ? owner->real : owner->effective;
    return ProcessFacts{pid, proc_.startTime(pid), user};
}

std::optional<std::string> ProcessControl::appPath(std::int32_t pid) const {
    auto executable = proc_.executablePath(pid);
    return executable ? ProcessSample::appPathOf(*executable) : std::nullopt;
}

std::optional<ProcessRefusal> ProcessControl::refusal(const ProcessIdentity& identity) const {
    return ProcessControlPolicy::refusal(identity, facts(identity.pid), selfPID_, userID_);
}

// The name comparison needs no system call, so the executable's path is read only for likely
// matches. That path decides, since bundles in different folders can share a name; a path that
// cannot be read matches nothing.
std::optional<RunningApplication> ProcessControl::runningApp(const std::string& bundlePath) const {
    const std::string_view name = lastComponent(bundlePath);
    for (const RunningApplication& app : apps_->all()) {
        if (app.terminated || !app.bundlePath || lastComponent(*app.bundlePath) != name) {
            continue;
        }
        if (appPath(app.pid) == bundlePath) {
            return app;
        }
    }
    return std::nullopt;
}

std::variant<ProcessTarget, ProcessRefusal> ProcessControl::target(const ProcessSample& sample) const {
    auto identity = sample.identity();
    if (!identity) {
        // Without a start time the row cannot be pinned to one instance.
        if (sample.pid < 2 || sample.pid == selfPID_) {
            return ProcessRefusal::protectedProcess;
        }
        // Only a foreign owner is worth telling apart here. A process that cannot be read and one
        // of the caller's own both end as gone, since neither can be pinned.
        auto now = facts(sample.pid);
        return now && now->userID != userID_ ? ProcessRefusal::otherUser : ProcessRefusal::gone;
    }
    if (auto refused = refusal(*identity)) {
        return *refused;
    }
    if (!sample.appPath) {
        return ProcessTarget{sample.name, *identity, ProcessTarget::Kind::process()};
    }
    if (auto app = runningApp(*sample.appPath)) {
        // The row may stand for any process of the bundle; the request goes to the application itself.
        auto start = app->pid > 0 ? proc_.startTime(app->pid) : std::nullopt;
        if (!start) {
            return ProcessRefusal::gone;
        }
        const ProcessIdentity appIdentity{app->pid, *start};
        if (auto refused = refusal(appIdentity)) {
            return *refused;
        }
        // The workspace's name for the app is the app's own choice, drawn in the alerts like a row's.
        std::string name = app->localizedName.value_or(sample.name);
        sys::mendName(name);
        return ProcessTarget{std::move(name), appIdentity, ProcessTarget::Kind::app(*sample.appPath)};
    }
    // The row has folded members but no running application, so no single process can stand for
    // the group.
    if (!sample.members.empty()) {
        return ProcessRefusal::noMainProcess;
    }
    return ProcessTarget{sample.name, *identity, ProcessTarget::Kind::process()};
}

std::optional<ProcessRefusal> ProcessControl::end(const ProcessTarget& target, bool force) const {
    if (auto refused = refusal(target.identity)) {
        return refused;
    }
    const std::int32_t pid = target.identity.pid;
    if (!target.kind.isApp()) {
        // The start time goes along with the signal, so a pid that changed hands after the check
        // above comes back as replaced.
        switch (proc_.signal(pid, target.identity.startTime, force ? SIGKILL : SIGTERM)) {
        case sys::SignalOutcome::sent:
            return std::nullopt;
        case sys::SignalOutcome::gone:
            return ProcessRefusal::gone;
        case sys::SignalOutcome::replaced:
            return ProcessRefusal::replaced;
        case sys::SignalOutcome::notPermitted:
            return ProcessRefusal::otherUser;
        case sys::SignalOutcome::failed:
            return ProcessRefusal::failed;
        }
        return ProcessRefusal::failed;
    }
    auto app = apps_->withPid(pid);
    // terminate() takes a bare pid, so the pid must still be a listed, unterminated application
    // whose executable lies in the target's bundle.
    if (!app || app->terminated || appPath(pid) != target.kind.bundlePath) {
        return ProcessRefusal::replaced;
    }
    return apps_->terminate(pid, force) ? std::nullopt : std::optional(ProcessRefusal::failed);
}

} // namespace rumo
