#pragma once
// The folders installations work in, ".rumo-update-XXXXXX" beside the bundle, and the leftovers of ones that
// were killed. Each folder holds a "lock" file that its installation keeps locked (flock) for as long as it
// works, so whoever finds the folder can tell one in use from one left behind.

#include "rumo-codesign/Descriptor.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rumo::app::UpdateFolders {

constexpr std::string_view prefix = ".rumo-update-";
constexpr std::string_view lockName = "lock";
// A folder without a lock may be one whose installation is locking it at this moment.
constexpr int unlockedGraceSeconds = 60;

// A new folder in `parent` (mkdtemp: mode 0700) into `folder`, its lock already held by `lock`, which is to
// stay open while the folder is in use; the error's description when it cannot be made.
std::optional<std::string> make(const std::filesystem::path& parent, std::filesystem::path& folder,
                                std::optional<codesign::Descriptor>& lock);

// Removes from `parent` every real folder of this user named as ours whose lock can be taken, or that has
// no lock and was untouched for the grace period. Links are never followed, here or inside.
void removeLeftovers(const std::filesystem::path& parent);

} // namespace rumo::app::UpdateFolders
