/*
 * Checks which folders count as install locations and whether an app path lies inside one of them.
 * A fixture builds a small home on disk with real folders and symbolic links, because the answer
 * depends on where links lead and not on the text of the path alone. The tests then ask about
 * paths relative to that home.
 */
#include "RumoCore/LoginItem/LoginItemState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace rumo {
namespace {

namespace fs = std::filesystem;

// A home with an Applications folder, a look-alike sibling and links in and out of it.
class LoginItemInstall : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time apart, and the
        // removal clears what an aborted run may have left.
        home = fs::temp_directory_path() / ("rumo-install-" + std::to_string(::getpid()));
        fs::remove_all(home);
        for (const char* dir : {"Applications/Rumo.app", "Applications/Tools/Rumo.app",
                                "ApplicationsOld/Rumo.app", "Downloads/Rumo.app", "Downloads/rumo"}) {
            fs::create_directories(home / dir);
        }
        // The links cover three directions: into Applications, out of it, and to the folder
        // itself.
        fs::create_directory_symlink(home / "Applications/Rumo.app", home / "Downloads/Linked.app");
        fs::create_directory_symlink(home / "Downloads/Rumo.app", home / "Applications/Escaped.app");
        fs::create_directory_symlink(home / "Applications", home / "Apps");
    }
    void TearDown() override { fs::remove_all(home); }

    fs::path home;
};

TEST_F(LoginItemInstall, FoldersAreTheSystemOneThenTheHomeOne) {
    EXPECT_EQ(installFolders("/home/me"), (std::vector<fs::path>{"/Applications", "/home/me/Applications"}));
    // Read anew each time, from the home the settings file uses.
    ::setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(installFolders(), (std::vector<fs::path>{"/Applications", home / "Applications"}));
}

TEST_F(LoginItemInstall, CountsABundleAnywhereBelowAFolderWithLinksResolved) {
    const std::vector<fs::path> folders = installFolders(home);
    struct Case {
        const char* app;
        bool installed;
    };
    // ApplicationsOld begins with the same text as Applications, so a plain prefix test would
    // wrongly accept it. A bundle need not exist yet, but the folder itself is no bundle.
    const Case cases[] = {
        {"Applications/Rumo.app", true},
        {"Applications/Rumo.app/", true},
        {"Applications/Tools/Rumo.app", true},
        {"Applications/Tools/../Rumo.app", true},
        {"Applications/NotYetThere.app", true},
        {"Downloads/Linked.app", true}, // a link into the folder
        {"Apps/Rumo.app", true},        // the folder reached through a link
        {"Applications/Escaped.app", false},
        {"ApplicationsOld/Rumo.app", false},
        {"Applications/../Downloads/Rumo.app", false},
        {"Downloads/Rumo.app", false},
        {"Applications/Rumo.app/Contents/rumo", false}, // a bare executable
        {"Applications", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isInstalled(home / c.app, folders), c.installed) << c.app;
    }
    // Links are resolved on the folder side too, and with no folders nothing counts as installed.
    EXPECT_TRUE(isInstalled(home / "Applications/Rumo.app", {home / "Apps"}));
    EXPECT_FALSE(isInstalled(home / "Applications/Rumo.app", {}));
}

} // namespace
} // namespace rumo
