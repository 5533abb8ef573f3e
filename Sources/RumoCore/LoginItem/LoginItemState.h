#pragma once
// Whether the app opens at login, and the test for whether a copy is installed at all (only an installed
// copy may register).

#include <filesystem>
#include <vector>

namespace rumo {

enum class LoginItemState {
    notInstalled,  // not run from an installation folder, so it cannot be a login item
    off,           // installed, not registered
    on,            // installed and registered
    needsApproval, // registered, waiting for the user's approval
    unknown,       // a status none of the others describes
};

// "/Applications", then the home directory's "Applications" (the home the settings file lives in).
std::vector<std::filesystem::path> installFolders();
std::vector<std::filesystem::path> installFolders(const std::filesystem::path& home);

// The home directory by the settings file's rule: $HOME when it is absolute, else the account's.
std::filesystem::path homeDirectory();

// True when the bundle, links resolved, is a ".app" at any depth below one of the folders (links
// resolved too). A sibling whose name merely starts the same, such as "ApplicationsOld", does not count.
bool isInstalled(const std::filesystem::path& app, const std::vector<std::filesystem::path>& folders);

} // namespace rumo
