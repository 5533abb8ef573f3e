#pragma once
// The app as its own login item. Only a copy installed in an installation folder may register; the
// entry runs this copy's executable.

#include "Platform/Autostart/Autostart.h"
#include "RumoCore/LoginItem/LoginItemState.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo {

class LoginItem {
public:
    // This running copy: its executable and bundle, the user's home and its autostart entry.
    static LoginItem system();

    LoginItem(sys::Autostart autostart, std::filesystem::path bundle,
              std::vector<std::filesystem::path> installFolders);

    LoginItemState state() const;

    struct Change {
        LoginItemState state; // read again afterwards
        std::optional<std::string> error;
    };
    // Registers or unregisters; an uninstalled copy changes nothing.
    Change set(bool on) const;

    // Opens the place where login items are managed: the autostart folder.
    void openSettings() const;

private:
    sys::Autostart autostart_;
    std::filesystem::path bundle_;
    std::vector<std::filesystem::path> installFolders_;
};

// The case's name as the log writes it: "notInstalled", "off", "on", "needsApproval", "unknown".
std::string_view name(LoginItemState state);

// The bundle a running executable belongs to: the outermost ".app" folder holding it, else its folder.
std::filesystem::path bundleOf(const std::filesystem::path& executable);

} // namespace rumo
