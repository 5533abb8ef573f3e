/*
 * Tests the parts of an update that handle files: judging a zip archive by its entries, judging
 * the folder unpacked from it, swapping the new bundle with the installed one, and starting the
 * new copy. Apart from the plain yes or no on links, these calls answer std::nullopt for success
 * or a reason as text. The audit tests compare that text exactly, so a reworded message fails
 * here. Archives come from writeZip, which stores names, modes and flags as given, and tests that
 * touch the disk work in their own temporary folder.
 */
#include "RumoApp/Update/ArchiveAudit.h"
#include "RumoApp/Update/BundleSwap.h"
#include "RumoApp/Update/Restart.h"
#include "Support/TemporaryFolder.h"
#include "UpdateFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace rumo::app {
namespace {

namespace fs = std::filesystem;
using test::ZipItem;

TEST(ArchiveAudit, LinksMayPointAnywhereInsideTheBundleOnly) {
    struct Case {
        std::string folder;
        std::string target;
        bool inside;
    };
    // The folder is the one holding the link, relative to the bundle's top, and the target is
    // followed from there step by step. "Contents/a" with "../../Contents" climbs two levels to
    // the top itself and comes down again, which is still inside; "Contents" with
    // "../../Other.app" climbs one level past the top. Absolute and empty targets are refused
    // outright.
    for (const Case& c : std::vector<Case>{{"Contents/Resources", "../Linux/rumo", true},
                                           {"Contents", "./Linux/../Info.plist", true},
                                           {"Contents", "../../Other.app", false},
                                           {"", "..", false},
                                           {"Contents/Resources", "/usr/bin/env", false},
                                           {"Contents", "", false},
                                           {"Contents/a", "../../Contents", true}}) {
        EXPECT_EQ(staysInside(c.folder, c.target), c.inside) << c.folder << " -> " << c.target;
    }
}

TEST(ArchiveAudit, RefusesEveryEntryUnzipWouldWriteElsewhereOrMangle) {
    testing::TemporaryFolder folder;
    fs::path zip = folder.path() / "a.zip";
    // These two entries must pass on their own, or the refusals below would prove nothing about
    // the entry added to them.
    auto good = std::vector<ZipItem>{{"Rumo.app/", "", 040755}, {"Rumo.app/Contents/Info.plist", "x"}};
    test::writeZip(zip, good);
    EXPECT_EQ(auditArchive(zip, "Rumo.app"), std::nullopt);

    struct Case {
        ZipItem item;
        std::string reason;
    };
    // The modes carry the file type as well: 0104755 is a regular file (0100000) with the
    // set-user-ID bit (04000) and 0755, and 0020644 is a character device. The last item only sets
    // flag bit 0, the zip mark for encryption; its data stays plain, so the flag alone must be
    // enough.
    std::vector<Case> cases{
        {{"/etc/passwd", "x"}, "the archive holds /etc/passwd, a path outside its folder"},
        {{"Rumo.app/../x", "x"}, "the archive holds Rumo.app/../x, a path outside its folder"},
        {{"Rumo.app//x", "x"}, "the archive holds Rumo.app//x, a path outside its folder"},
        {{"Rumo.app\\..\\x", "x"}, "the archive holds Rumo.app\\..\\x, a path outside its folder"},
        {{"Other.app/x", "x"}, "the archive holds Other.app/x, which lies outside Rumo.app"},
        {{"Rumo.app/Contents/Info.plist", "y"}, "the archive holds Rumo.app/Contents/Info.plist twice"},
        {{"Rumo.app/s", "x", 0104755}, "the archive holds Rumo.app/s, which is set-user-ID or set-group-ID"},
        {{"Rumo.app/g", "x", 0102755}, "the archive holds Rumo.app/g, which is set-user-ID or set-group-ID"},
        {{"Rumo.app/dev", "", 0020644}, "the archive holds Rumo.app/dev, a device, FIFO or socket"},
        {{"Rumo.app/secret", "x", 0100644, 1}, "the archive holds Rumo.app/secret encrypted"},
    };
    for (const Case& c : cases) {
        // A fresh copy each round, so the archive has exactly one entry at fault and the reason
        // can only be about that one.
        auto items = good;
        items.push_back(c.item);
        test::writeZip(zip, items);
        EXPECT_EQ(auditArchive(zip, "Rumo.app"), c.reason);
    }

    // 2000 bytes in one entry: over the limit of 1000 bytes but well under that of 10 entries, so
    // the size decides.
    test::writeZip(zip, {{"Rumo.app/big", std::string(2000, 'x')}});
    EXPECT_EQ(auditArchive(zip, "Rumo.app", {1000, 10}), "the archive unpacks to more than 1000 bytes");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // audit reads it.
    std::ofstream(zip, std::ios::trunc) << "not a zip at all, but long enough to look for an end record";
    EXPECT_EQ(auditArchive(zip, "Rumo.app"), "the archive is not a zip archive rumo can read");
}

TEST(ArchiveAudit, LimitsAdmitTheirOwnValueAndRefuseOneMore) {
    testing::TemporaryFolder folder;
    fs::path zip = folder.path() / "a.zip";
    // Three entries, ten bytes unpacked, as the archive and as the folder unzip makes of it.
    test::writeZip(zip, {{"Rumo.app/", "", 040755}, {"Rumo.app/a", "12345"}, {"Rumo.app/b", "67890"}});
    // A subfolder of its own keeps a.zip out of the audited folder, where anything beside Rumo.app
    // is refused.
    test::writeText(folder.path() / "unpacked/Rumo.app/a", "12345");
    test::writeText(folder.path() / "unpacked/Rumo.app/b", "67890");
    struct Case {
        ArchiveLimits limits;
        std::optional<std::string> archive, unpacked;
    };
    const std::string tooLarge = "the archive unpacks to more than 9 bytes";
    // 5 + 5 bytes meet a limit of 10 and exceed one of 9, in both audits. With room for only 2
    // entries, the archive's three are refused, while the unpacked folder is still expected to
    // pass.
    for (const Case& c :
         std::vector<Case>{{{10, 3}, std::nullopt, std::nullopt},
                           {{9, 3}, tooLarge, tooLarge},
                           {{10, 2}, "the archive holds more than 2 entries", std::nullopt}}) {
        SCOPED_TRACE(std::to_string(c.limits.unpackedBytes) + " bytes, " + std::to_string(c.limits.entries));
        EXPECT_EQ(auditArchive(zip, "Rumo.app", c.limits), c.archive);
        EXPECT_EQ(auditUnpacked(folder.path() / "unpacked", "Rumo.app", c.limits), c.unpacked);
    }
}

TEST(ArchiveAudit, ALinkPlantedWhereTheArchiveShouldBeIsNotFollowed) {
    testing::TemporaryFolder folder;
    fs::path zip = folder.path() / "elsewhere.zip";
    test::writeZip(zip, {{"Rumo.app/", "", 040755}, {"Rumo.app/Contents/Info.plist", "x"}});
    // The archive passes under its real path, so the refusal below comes from the link and not
    // from the contents.
    ASSERT_EQ(auditArchive(zip, "Rumo.app"), std::nullopt);
    fs::create_symlink(zip, folder.path() / "update.zip");
    EXPECT_EQ(auditArchive(folder.path() / "update.zip", "Rumo.app"),
              "the archive is not a zip archive rumo can read");
}

TEST(ArchiveAudit, TheUnpackedFolderHoldsTheBundleAlone) {
    testing::TemporaryFolder folder;
    fs::path bundle = folder.path() / "Rumo.app";
    test::writeText(bundle / "Contents/Info.plist", "x");
    fs::create_symlink("Info.plist", bundle / "Contents/alias");
    EXPECT_EQ(auditUnpacked(folder.path(), "Rumo.app"), std::nullopt);

    test::writeText(folder.path() / "extra", "x");
    EXPECT_EQ(auditUnpacked(folder.path(), "Rumo.app"), "the archive does not hold Rumo.app alone");
    // Without this the next audit could still complain about the extra file instead of the link.
    fs::remove(folder.path() / "extra");

    // From Contents, the first ".." reaches Rumo.app and the second the folder around it. Nothing
    // exists at the target, and the link must be refused all the same.
    fs::create_symlink("../../elsewhere", bundle / "Contents/out");
    EXPECT_EQ(auditUnpacked(folder.path(), "Rumo.app"),
              "the archive holds Rumo.app/Contents/out, a link that leads out of Rumo.app");
}

// The parameter is handed to BundleSwap as its last value; both settings must give the same
// results.
class Swap : public ::testing::TestWithParam<bool> {};

TEST_P(Swap, PutsTheNewBundleInPlaceAndCanPutTheOldOneBack) {
    testing::TemporaryFolder folder;
    fs::path installed = folder.path() / "Rumo.app";
    // Beside the installed bundle and so on the same filesystem, which a rename needs.
    fs::path work = folder.path() / ".work";
    test::writeText(installed / "version", "old");
    test::writeText(work / "new/Rumo.app/version", "new");
    BundleSwap swap{installed, work / "new/Rumo.app", work / "previous", GetParam()};
    ASSERT_EQ(swap.swap(), std::nullopt);
    EXPECT_EQ(test::contents(installed / "version"), "new");
    EXPECT_EQ(test::contents(swap.old() / "version"), "old");
    ASSERT_EQ(swap.undoSwap(), std::nullopt);
    EXPECT_EQ(test::contents(installed / "version"), "old");

    // The staged bundle does not exist here. The undo above left "old" installed, which the last
    // check relies on, and previous2 keeps this attempt apart from what the first swap used.
    BundleSwap missing{installed, work / "nothing/Rumo.app", work / "previous2", GetParam()};
    EXPECT_NE(missing.swap(), std::nullopt);
    EXPECT_EQ(test::contents(installed / "version"), "old") << "a failed swap changes nothing";
}

INSTANTIATE_TEST_SUITE_P(ExchangeAndRenames, Swap, ::testing::Values(true, false));

TEST(Restart, StartsTheNewCopyEvenWhenTheOldPidNeverGoesAway) {
    testing::TemporaryFolder folder;
    fs::path bundle = folder.path() / "Rumo.app";
    fs::path marker = folder.path() / "started";
    test::writeText(bundle / "Contents/Linux/rumo", "#!/bin/sh\necho \"$0\" > '" + marker.string() + "'\n",
                    fs::perms(0755));
    // This test's own pid answers kill -0 the whole time, as a zombie or a reused pid would.
    auto start = std::chrono::steady_clock::now();
    // The clock starts before this call, and the call returns while the wait for the old pid is
    // still to come; the loop below then polls for the marker that the new copy's script writes.
    ASSERT_EQ(Restart::start("/bin/sh", ::getpid(), bundle), std::nullopt);
    while (!fs::exists(marker) && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // This has to come before the time check: giving up after 30 seconds without a marker would
    // also satisfy "at least 10 seconds".
    ASSERT_TRUE(fs::exists(marker));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(10))
        << "it waited its rounds first";
    // A shell that cannot be run is reported by the call itself, with its path and the system's
    // error text.
    EXPECT_EQ(Restart::start((folder.path() / "no-shell").string(), ::getpid(), bundle),
              (folder.path() / "no-shell").string() + ": No such file or directory");
}

} // namespace
} // namespace rumo::app
