#pragma once
// The app's login item as an XDG autostart entry: <home>/.config/autostart/dev.rumo.app.desktop, which
// overrides an entry of the same name in the system's configuration folder. Statuses follow the
// service-management facility the app shell expects; Linux never asks for approval.

#include <filesystem>
#include <optional>
#include <string>

namespace rumo::sys {

enum class AutostartStatus {
    notRegistered,    // no entry, or a disabled one
    enabled,          // an entry that runs this executable
    requiresApproval, // never on Linux
    notFound,         // never on Linux
    other,            // an unreadable entry, or one that runs another program
};

class Autostart {
public:
    static constexpr const char* entryName = "dev.rumo.app.desktop";

    // `executable` is what the entry runs; `systemConfig` holds the system's autostart folder.
    Autostart(std::filesystem::path home, std::filesystem::path executable,
              std::filesystem::path systemConfig = "/etc/xdg");

    std::filesystem::path folder() const;
    std::filesystem::path entry() const;

    AutostartStatus status() const;
    // Each returns the error's description, or nothing when it worked.
    std::optional<std::string> registerEntry() const;
    std::optional<std::string> unregisterEntry() const;
    // Shows the autostart folder in the desktop's file manager, creating it first.
    void openFolder() const;

private:
    std::optional<std::string> write(const std::string& contents) const;

    std::filesystem::path home_;
    std::filesystem::path executable_;
    std::filesystem::path systemEntry_;
};

} // namespace rumo::sys
