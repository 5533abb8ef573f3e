/*
 * Runs whole installations: check, download, unpacking, verification, swap of the bundle and
 * restart. Each test publishes a release on the harness's local server, lets an updater install
 * it, and then looks at the bundle on disk, the log, the folders left beside it and the count of
 * quits. Failures go through one shared check that nothing has changed. Where the restart itself
 * is not the subject, /bin/true takes the place of the shell.
 */
#include "RumoApp/Update/UpdateFolders.h"
#include "RumoApp/Update/Updater.h"
#include "Support/PrivateBus.h"
#include "UpdaterHarness.h"

#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

#include <csignal>

namespace rumo::app {
namespace {

using test::eventually;
using test::UpdaterHarness;
namespace fs = std::filesystem;

class UpdaterInstall : public ::testing::Test {
protected:
    UpdaterHarness harness;
    // Taken once the harness has built and signed the bundle, so it must stay declared after it. A
    // test that changes the installed bundle on purpose has to take it again.
    std::map<std::string, std::string> before = test::picture(harness.installed);
    int relaunches = 0;

    std::unique_ptr<Updater> updater(UpdaterEnvironment environment) {
        auto made = std::make_unique<Updater>(std::move(environment));
        made->willRelaunch = [this] { ++relaunches; };
        return made;
    }

    // A check that finds `tag` and installs it; the state it ends in.
    UpdaterState install(Updater& updater) {
        bool done = false;
        updater.check(true, [&] { done = true; });
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. The long
        // limit leaves room for the download and the verifier's run.
        EXPECT_TRUE(eventually([&] { return done; }, 30'000));
        return updater.state();
    }

    // A failed update must leave four things alone: the bundle's contents, the folder around it,
    // the running process and the relaunch hook. The counters run over the whole test, so this
    // cannot follow a successful installation.
    void expectUntouched(const UpdaterState& state, const std::string& reason) {
        EXPECT_EQ(state, UpdaterState::failed(reason));
        EXPECT_TRUE(harness.log.contains("update", "update failed: " + reason)) << reason;
        EXPECT_EQ(test::picture(harness.installed), before) << reason;
        EXPECT_EQ(harness.leftovers(), std::vector<std::string>()) << reason;
        EXPECT_EQ(harness.quits, 0) << reason;
        EXPECT_EQ(relaunches, 0) << reason;
    }
};

TEST_F(UpdaterInstall, AGoodReleaseReplacesTheBundleAndTheNewCopyStarts) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.running());
    QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Set before the update because the new copy inherits it, and so registers its name on the
    // private bus and not in the user's session.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    QDBusConnection watcher = bus.connect("watcher");

    harness.publish("v1.1.0", harness.release("1.1.0"));
    auto made = updater(harness.environment());
    // The harness sets its own field to 0 when it ends the process, so the number is copied first.
    pid_t old = harness.old;
    EXPECT_EQ(install(*made), UpdaterState::installing(*AppVersion::parse("1.1")));
    EXPECT_EQ(harness.quits, 1);
    EXPECT_EQ(relaunches, 1);
    EXPECT_TRUE(harness.log.contains("update", "installed 1.1.0, restarting"));
    // Signal 0 sends nothing and just asks whether the process exists. The harness has already
    // reaped it, so not even a zombie answers.
    EXPECT_NE(::kill(old, 0), 0) << "the old copy has ended";

    // The restart waited for the old process, then started the new bundle's rumo, which owns the name.
    ASSERT_TRUE(
        eventually([&] { return watcher.interface()->isServiceRegistered("dev.rumo.app").value(); }, 15'000));
    // The bus knows which process owns the name, and its exe link proves that it runs from the
    // replaced bundle.
    uint pid = watcher.interface()->servicePid("dev.rumo.app").value();
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/exe"),
              harness.installed / "Contents/Linux/rumo");
    ::kill(static_cast<pid_t>(pid), SIGTERM);

    EXPECT_NE(test::contents(harness.installed / "Contents/Info.plist").indexOf("1.1.0"), -1);
    EXPECT_EQ(test::run({test::verifierTool().string(), "--verify", "--deep", "--strict",
                         harness.installed.string()}),
              0);
    EXPECT_EQ(harness.leftovers(), std::vector<std::string>()) << "the old copy and the download are gone";
    qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
}

TEST_F(UpdaterInstall, AReleaseWithoutADigestInstallsWithoutAChecksum) {
    harness.publish("1.1", harness.release("1.1"), std::nullopt, /*withDigest=*/false);
    auto environment = harness.environment();
    // It starts and exits at once, so the restart counts as started and the state stays
    // installing.
    environment.shell = "/bin/true"; // no restart needed here
    auto made = updater(environment);
    EXPECT_EQ(install(*made).kind(), UpdaterState::Kind::installing);
    EXPECT_NE(test::contents(harness.installed / "Contents/Info.plist").indexOf("1.1"), -1);
}

TEST_F(UpdaterInstall, EveryTamperedArchiveLeavesTheInstalledBundleAsItWas) {
    // The expected reasons name the tool inside the installed bundle: the copy already in place
    // judges the new one, not a tool the archive brings along.
    const std::string verifier = (harness.installed / "Contents/Linux/rumo-codesign").string();
    fs::path other = test::makeKey(harness.root.path(), "other");
    // The installed bundle zipped again with one entry more.
    auto publishWithExtra = [&](const test::ZipItem& extra, const char* zipName) {
        // These archives are published as 1.1 though the bundle inside is 1.0.0. The expected
        // reasons still speak of the extra entry, so it is refused before the version is compared.
        auto items = test::itemsOf(harness.installed);
        items.push_back(extra);
        fs::path zip = harness.root.path() / zipName;
        test::writeZip(zip, items);
        harness.publish("1.1", zip);
    };
    struct Case {
        std::string name;
        std::function<void()> publish;
        std::string reason;
    };
    // Except for the first, the announced digests match the archives, so the later checks have to
    // catch the rest. The verifier's status tells two cases apart: 1 for contents that no longer
    // fit their signature, 3 for an intact signature by a key other than the required one.
    std::vector<Case> cases{
        {"wrong digest", [&] { harness.publish("1.1", harness.release("1.1"), std::string(64, 'a')); },
         "the downloaded archive does not match the checksum of the release"},
        {"another version inside", [&] { harness.publish("1.2", harness.release("1.1")); },
         "the archive does not hold rumo 1.2.0"},
        {"one changed file",
         [&] {
             // The change is made after signing and before zipping, so the digest covers it and
             // the signature does not.
             harness.publish("1.1", harness.release("1.1", [](const fs::path& bundle) {
                 test::writeText(bundle / "Contents/Resources/README", "changed\n");
             }));
         },
         verifier + " failed with status 1"},
        {"a file added",
         [&] {
             harness.publish("1.1", harness.release("1.1", [](const fs::path& bundle) {
                 test::writeText(bundle / "Contents/Linux/extra", "#!/bin/sh\n", fs::perms(0755));
             }));
         },
         verifier + " failed with status 1"},
        {"signed by another key", [&] { harness.publish("1.1", harness.release("1.1", {}, other)); },
         verifier + " failed with status 3"},
        {"zip-slip path",
         [&] {
             // The mode 0100644 is a regular file. From Rumo.app the path climbs two levels and
             // ends beside the folder it is unpacked into.
             publishWithExtra({"Rumo.app/../../evil", "boo", 0100644}, "slip.zip");
         },
         "the archive holds Rumo.app/../../evil, a path outside its folder"},
        {"escaping symlink",
         [&] {
             harness.publish("1.1", harness.release("1.1", [](const fs::path& bundle) {
                 // From Contents/Resources three steps up lead to the folder that holds Rumo.app,
                 // one more than the bundle allows.
                 fs::create_symlink("../../../outside", bundle / "Contents/Resources/escape");
             }));
         },
         "the archive holds Rumo.app/Contents/Resources/escape, a link that leads out of Rumo.app"},
        {"set-user-ID file",
         [&] {
             harness.publish("1.1", harness.release("1.1", [](const fs::path& bundle) {
                 // The leading 4 is the set-user-ID bit on top of the usual 0755.
                 fs::permissions(bundle / "Contents/Linux/rumo-helper", fs::perms(04755));
             }));
         },
         "the archive holds Rumo.app/Contents/Linux/rumo-helper, which is set-user-ID or set-group-ID"},
        {"a FIFO",
         [&] {
             // The type bits 010000 mark a FIFO, with 0644 as its permissions.
             publishWithExtra({"Rumo.app/Contents/pipe", "", 010644}, "fifo.zip");
         },
         "the archive holds Rumo.app/Contents/pipe, a device, FIFO or socket"},
        {"a 404 download",
         [&] {
             harness.publish("1.1", harness.release("1.1"));
             // Replaces the archive's answer that publish has just set; the feed still offers the
             // release.
             harness.server.answer(UpdaterHarness::downloadPath("1.1"), 404, "gone");
         },
         "the download answered 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.publish();
        auto made = updater(harness.environment());
        expectUntouched(install(*made), c.reason);
        // Two cases share a reason, so without this the second could pass on the line the first
        // one logged.
        harness.log.clear();
    }
}

TEST_F(UpdaterInstall, ARestartThatCannotStartPutsTheOldBundleBack) {
    harness.publish("1.1", harness.release("1.1"));
    auto environment = harness.environment();
    // A path that does not exist makes the start fail after the new bundle is in place. The log
    // line below shows that the swap had happened, and the unchanged picture that it was undone.
    environment.shell = (harness.root.path() / "no-such-shell").string();
    auto made = updater(environment);
    expectUntouched(install(*made), environment.shell + ": No such file or directory");
    EXPECT_TRUE(harness.log.contains("update", "installed 1.1.0, restarting"));
}

TEST_F(UpdaterInstall, AnUnsignedRunningCopyTakesAnyValidSignatureButNoInvalidOne) {
    // Built and signed elsewhere: the running copy does not meet the maker's requirement.
    fs::path mine = test::makeKey(harness.root.path(), "mine");
    // Replaces the maker's signature while the environment still requires the maker. This changes
    // the bundle, so the picture has to be taken again.
    test::signBundle(harness.installed, mine);
    before = test::picture(harness.installed);
    fs::path other = test::makeKey(harness.root.path(), "other");
    auto environment = harness.environment();
    environment.shell = "/bin/true";

    harness.publish("1.1", harness.release(
                               "1.1",
                               [](const fs::path& bundle) {
                                   test::writeText(bundle / "Contents/Resources/README", "changed\n");
                               },
                               other));
    // Status 1, not 3: the broken seal is the reason, not who signed.
    expectUntouched(install(*updater(environment)),
                    (harness.installed / "Contents/Linux/rumo-codesign").string() + " failed with status 1");

    // Signed by neither the maker nor the key of the running copy, and still accepted.
    harness.publish("1.1", harness.release("1.1", {}, other));
    EXPECT_EQ(install(*updater(environment)).kind(), UpdaterState::Kind::installing);
    EXPECT_NE(test::contents(harness.installed / "Contents/Info.plist").indexOf("1.1"), -1);
}

TEST_F(UpdaterInstall, AnArchiveHasTimeByItsAnnouncedSizeButNotForever) {
    using std::chrono::milliseconds;
    // The rows build on each other. The failing one comes first, while the bundle is untouched and
    // nothing has quit; the second installs 1.1, so the third needs 1.2 to have something newer.
    struct Case {
        std::string version;
        milliseconds least;
        double secondsForTheArchive; // at the deadline's pace; 0 for a pace that adds nothing
        bool installs;
    };
    // Each archive comes in ten pieces, one every 100 ms.
    for (const Case& c : std::vector<Case>{{"1.1", milliseconds(200), 0, false},
                                           {"1.1", milliseconds(200), 4, true},
                                           {"1.2", milliseconds(4'000), 0, true}}) {
        SCOPED_TRACE(c.version + " in " + std::to_string(c.least.count()) + " ms or " +
                     std::to_string(c.secondsForTheArchive) + " s");
        fs::path zip = harness.release(c.version);
        harness.publish(c.version, zip);
        auto size = static_cast<std::int64_t>(fs::file_size(zip));
        // Adding 1 after the division keeps it at ten pieces: 100,003 bytes give pieces of 10,001,
        // and the tenth takes the shorter rest. The whole archive takes about 1 s.
        test::LocalHttpServer::Answer trickle{200, test::contents(zip), {}, 100, size / 10 + 1};
        harness.server.answer(UpdaterHarness::downloadPath(c.version), trickle);
        auto environment = harness.environment();
        environment.shell = "/bin/true";
        // The pace is in bytes per second. For 4 s it is a quarter of the size, which outlasts the
        // download of about 1 s. At 2 to the 40th the size adds practically nothing, so 200 ms is
        // too short and 4,000 ms is enough.
        environment.archiveDeadline = {
            c.least, c.secondsForTheArchive > 0
                         ? static_cast<std::int64_t>(static_cast<double>(size) / c.secondsForTheArchive)
                         : std::int64_t(1) << 40};
        auto made = updater(environment);
        UpdaterState state = install(*made);
        EXPECT_FALSE(made->busy());
        EXPECT_EQ(harness.leftovers(), std::vector<std::string>());
        if (c.installs) {
            EXPECT_EQ(state, UpdaterState::installing(*AppVersion::parse(c.version)));
        } else {
            expectUntouched(state, "the answer from the release server took longer than 0.2 s");
        }
    }
}

TEST_F(UpdaterInstall, AnInstallationClearsAKilledOnesFolderAwayAndHoldsItsOwn) {
    fs::path killed = test::leaveKilledUpdate(harness.applications);
    fs::path zip = harness.release("1.1");
    harness.publish("1.1", zip);
    // Slow enough to look beside the bundle while it downloads.
    test::LocalHttpServer::Answer trickle{
        200, test::contents(zip), {}, 100, static_cast<qsizetype>(fs::file_size(zip) / 10 + 1)};
    harness.server.answer(UpdaterHarness::downloadPath("1.1"), trickle);
    auto environment = harness.environment();
    environment.shell = "/bin/true";
    auto made = updater(environment);
    bool done = false;
    made->check(true, [&] { done = true; });
    // Once the archive is requested, the old folder must be gone and the new one made and locked,
    // so both can be looked at while the pieces trickle in.
    ASSERT_TRUE(eventually([&] { return harness.server.count(UpdaterHarness::downloadPath("1.1")) == 1; }));
    EXPECT_FALSE(fs::exists(killed));
    auto working = harness.leftovers();
    ASSERT_EQ(working.size(), 1u);
    EXPECT_TRUE(fs::exists(harness.applications / working[0] / "lock"));
    // The sweep meets a lock that is still held and has to leave the folder alone, or the running
    // download would lose its place.
    UpdateFolders::removeLeftovers(harness.applications); // as another copy starting now would
    EXPECT_EQ(harness.leftovers(), working);
    ASSERT_TRUE(eventually([&] { return done; }, 30'000));
    EXPECT_EQ(made->state(), UpdaterState::installing(*AppVersion::parse("1.1")));
    EXPECT_EQ(harness.leftovers(), std::vector<std::string>());
}

TEST_F(UpdaterInstall, ArchivesHaveACapAndInstallFoundInstallsWhatCheckModeFound) {
    harness.publish("1.1", harness.release("1.1"));
    auto environment = harness.environment();
    // Applies to the archive; the feed has a limit of its own and is still read, so the failure
    // comes from the download.
    environment.archiveLimit = 1000;
    auto capped = updater(environment);
    expectUntouched(install(*capped), "the answer from the release server passes 1000 bytes");

    environment = harness.environment();
    environment.shell = "/bin/true";
    auto made = updater(environment);
    bool done = false;
    made->check(false, [&] { done = true; });
    ASSERT_TRUE(eventually([&] { return done; }));
    EXPECT_EQ(made->state().kind(), UpdaterState::Kind::available);
    made->installFound();
    // installFound takes no callback, so the quit serves as the sign of the end. The count was
    // still 0 after the capped attempt.
    ASSERT_TRUE(eventually([&] { return harness.quits == 1; }, 30'000));
    EXPECT_NE(test::contents(harness.installed / "Contents/Info.plist").indexOf("1.1"), -1);
}

} // namespace
} // namespace rumo::app
