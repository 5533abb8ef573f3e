#pragma once
// Where the updater stands, as the control panel's update row shows it, and the failure that ends a check
// or an installation with its reason.

#include "RumoCore/Update/AppVersion.h"

#include <optional>
#include <string>

namespace rumo::app {

class UpdaterState {
public:
    enum class Kind {
        available,  // a newer release was found and can be installed (version)
        installing, // that release is being installed (version)
        failed,     // the last check or installation failed (reason)
        idle,       // nothing has happened yet
        checking,
        upToDate,
    };

    static UpdaterState idle() { return UpdaterState(Kind::idle); }
    static UpdaterState checking() { return UpdaterState(Kind::checking); }
    static UpdaterState upToDate() { return UpdaterState(Kind::upToDate); }
    static UpdaterState available(AppVersion version) {
        return UpdaterState(Kind::available, std::move(version));
    }
    static UpdaterState installing(AppVersion version) {
        return UpdaterState(Kind::installing, std::move(version));
    }
    static UpdaterState failed(std::string reason) {
        return UpdaterState(Kind::failed, std::nullopt, std::move(reason));
    }

    Kind kind() const { return kind_; }
    // available and installing
    const std::optional<AppVersion>& version() const { return version_; }
    // failed
    const std::string& reason() const { return reason_; }

    bool operator==(const UpdaterState&) const = default;

private:
    explicit UpdaterState(Kind kind, std::optional<AppVersion> version = std::nullopt,
                          std::string reason = {})
        : kind_(kind)
        , version_(std::move(version))
        , reason_(std::move(reason)) {}

    Kind kind_;
    std::optional<AppVersion> version_;
    std::string reason_;
};

// Why a check or an installation stopped: one of the updater's own reasons, or the platform's own words
// for what failed (no network, a file that cannot be moved, a tool that cannot be started).
struct UpdateFailure {
    std::string reason;

    bool operator==(const UpdateFailure&) const = default;
};

} // namespace rumo::app
