/*
 * Reports and changes whether this copy starts at login. system() gathers the executable, its
 * bundle and the install folders; state() tests the location before it asks the autostart entry,
 * and set() uses state() both as its gate and for its result.
 */
#include "RumoSensors/LoginItem/LoginItem.h"

#include "Platform/Root.h"
#include "RumoCore/Model/Process.h"

namespace rumo {

std::filesystem::path bundleOf(const std::filesystem::path& executable) {
    auto app = ProcessSample::appPathOf(executable.string());
    return app ? std::filesystem::path(*app) : executable.parent_path();
}

LoginItem LoginItem::system() {
    // An unreadable link gives an empty path instead of a failure, so construction still goes on.
    const std::filesystem::path executable = sys::Root::system().readLink("proc/self/exe").value_or("");
    const std::filesystem::path home = homeDirectory();
    return LoginItem(sys::Autostart(home, executable), bundleOf(executable), installFolders(home));
}

LoginItem::LoginItem(sys::Autostart autostart, std::filesystem::path bundle,
                     std::vector<std::filesystem::path> installFolders)
    : autostart_(std::move(autostart))
    , bundle_(std::move(bundle))
    , installFolders_(std::move(installFolders)) {}

LoginItemState LoginItem::state() const {
    if (!isInstalled(bundle_, installFolders_)) {
        return LoginItemState::notInstalled;
    }
    switch (autostart_.status()) {
    // An entry that is absent, for either reason, reads as off, which set(true) may change.
    case sys::AutostartStatus::notRegistered:
    case sys::AutostartStatus::notFound:
        return LoginItemState::off;
    case sys::AutostartStatus::enabled:
        return LoginItemState::on;
    case sys::AutostartStatus::requiresApproval:
        return LoginItemState::needsApproval;
    case sys::AutostartStatus::other:
        return LoginItemState::unknown;
    }
    // Reached only by a value outside the enumerators; without a default label the compiler can
    // warn when a status is added.
    return LoginItemState::unknown;
}

LoginItem::Change LoginItem::set(bool on) const {
    if (state() == LoginItemState::notInstalled) {
        return {LoginItemState::notInstalled, std::nullopt};
    }
    auto error = on ? autostart_.registerEntry() : autostart_.unregisterEntry();
    // The state is read again even after an error, so the caller sees what is registered and not
    // what was asked for.
    return {state(), std::move(error)};
}

void LoginItem::openSettings() const {
    autostart_.openFolder();
}

std::string_view name(LoginItemState state) {
    switch (state) {
    case LoginItemState::notInstalled:
        return "notInstalled";
    case LoginItemState::off:
        return "off";
    case LoginItemState::on:
        return "on";
    case LoginItemState::needsApproval:
        return "needsApproval";
    case LoginItemState::unknown:
        return "unknown";
    }
    return "unknown";
}

} // namespace rumo
