/*
 * Exercises the making and clearing away of temporary update folders on a real file system under a
 * temporary root. A made folder comes with an open lock, and that lock is what separates an update
 * at work from one that was killed. The first test fills one Applications folder with removable
 * and protected entries, sweeps it, then drops the lock and sweeps again. What stays is compared
 * as a set of names, so the order in which the directory lists them does not matter.
 */
#include "RumoApp/Update/UpdateFolders.h"
#include "Support/TemporaryFolder.h"
#include "UpdateFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

namespace rumo::app {
namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        names.insert(item.path().filename().string());
    }
    return names;
}

// Sets access and modification time back by the given seconds. A symlink would itself be aged, not
// its target.
void age(const fs::path& path, int seconds) {
    struct timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(UpdateFolders, OnlyOurFoldersThatNoInstallationHoldsAreRemoved) {
    testing::TemporaryFolder root;
    fs::path applications = root.path() / "Applications";
    fs::path elsewhere = root.path() / "elsewhere";
    test::writeText(elsewhere / "keep", "mine");
    fs::create_directories(applications);

    fs::path held;
    std::optional<codesign::Descriptor> lock;
    ASSERT_EQ(UpdateFolders::make(applications, held, lock), std::nullopt);
    EXPECT_EQ(fs::status(held).permissions(), fs::perms::owner_all);
    EXPECT_EQ(namesIn(held), std::set<std::string>{"lock"}) << "locked before it has its name";

    // Killed mid-download, with a link inside that leads out.
    fs::path killed = test::leaveKilledUpdate(applications, "Ab12Cd");
    fs::create_directories(killed / "unpacked");
    fs::create_symlink(elsewhere, killed / "unpacked/Rumo.app");
    // Killed before its lock was in place: it goes once nothing can still be about to lock it.
    fs::create_directories(applications / ".rumo-update-old000");
    // One second past the grace period, so this folder without a lock goes, while the fresh one
    // made next has to stay.
    age(applications / ".rumo-update-old000", UpdateFolders::unlockedGraceSeconds + 1);
    fs::create_directories(applications / ".rumo-update-new000");
    // Named like ours but not ours to remove.
    fs::create_symlink(elsewhere, applications / ".rumo-update-link00");
    test::writeText(applications / ".rumo-update-file00", "x");
    std::set<std::string> kept{held.filename().string(), ".rumo-update-new000", ".rumo-update-link00",
                               ".rumo-update-file00"};
    // Near misses of the name: three or seven characters after the prefix instead of six, a
    // missing dot, a dash among the six, another prefix. Each has the contents of a killed update,
    // so nothing but its name keeps it.
    for (std::string name : {".rumo-update-abc", ".rumo-update-abcdefg", "rumo-update-abcdef",
                             ".rumo-update-ab-cde", ".rumo-updates-abcde", "Rumo.app"}) {
        test::leaveKilledUpdate(applications, "x");
        fs::rename(applications / ".rumo-update-x", applications / name);
        kept.insert(name);
    }

    UpdateFolders::removeLeftovers(applications);
    EXPECT_EQ(namesIn(applications), kept);
    EXPECT_EQ(test::contents(elsewhere / "keep"), "mine") << "no link was followed";
    EXPECT_TRUE(fs::exists(held / "lock"));

    // The lock file is still there; closing the descriptor is what makes the folder a leftover.
    lock.reset(); // its installation ended without removing it
    UpdateFolders::removeLeftovers(applications);
    kept.erase(held.filename().string());
    EXPECT_EQ(namesIn(applications), kept);
}

TEST(UpdateFolders, AFolderThatCannotBeMadeSaysWhere) {
    testing::TemporaryFolder root;
    fs::path folder;
    std::optional<codesign::Descriptor> lock;
    auto error = UpdateFolders::make(root.path() / "missing", folder, lock);
    EXPECT_EQ(error, "cannot make a temporary folder in " + (root.path() / "missing").string() +
                         ": No such file or directory");
    EXPECT_TRUE(folder.empty());
    EXPECT_FALSE(lock);
}

} // namespace
} // namespace rumo::app
