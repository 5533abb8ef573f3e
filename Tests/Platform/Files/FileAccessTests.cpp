/*
 * Checks the file helpers against real files in a temporary folder. Reading returns either the
 * bytes or a reason, with a separate flag for a file that is absent. Creating and replacing return
 * 0 or an errno value, and the tests then look at the folder itself to see what was really left
 * there.
 */
#include "Platform/Files/FileAccess.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace rumo::sys;
namespace fs = std::filesystem;

namespace {

void put(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller goes on.
    std::ofstream(path, std::ios::binary) << text;
}

std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(FileAccess, ReadsOnlyRegularFilesWithinTheLimit) {
    rumo::testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "settings";
    put(file, "twelve bytes");
    // The limit is inclusive: 12 bytes pass a limit of 12. With 11 the read is refused as a whole
    // and no shortened text comes back.
    EXPECT_EQ(readRegularFile(file, 12).bytes, "twelve bytes");
    fs::create_symlink(file, folder.path() / "link");
    EXPECT_EQ(readRegularFile(folder.path() / "link", 12).bytes, "twelve bytes") << "a link is followed";

    FileContents large = readRegularFile(file, 11);
    EXPECT_FALSE(large.bytes);
    EXPECT_EQ(large.problem, "larger than 11 bytes");

    // A FIFO nobody writes to would block a plain open forever.
    ASSERT_EQ(::mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
    FileContents fifo = readRegularFile(folder.path() / "fifo", 1 << 20);
    EXPECT_FALSE(fifo.bytes);
    // A path that exists but can't be used is not missing, so a caller can treat an absent file
    // differently from a bad one.
    EXPECT_FALSE(fifo.missing);
    EXPECT_EQ(fifo.problem, "not a regular file");
    fs::create_symlink("/dev/zero", folder.path() / "device");
    EXPECT_EQ(readRegularFile(folder.path() / "device", 1 << 20).problem, "not a regular file");
    EXPECT_EQ(readRegularFile(folder.path(), 1 << 20).problem, "not a regular file");

    EXPECT_TRUE(readRegularFile(folder.path() / "absent", 1 << 20).missing);
    fs::create_symlink(folder.path() / "absent", folder.path() / "dangling");
    // The link exists but its target doesn't, and since links are followed this counts as missing.
    EXPECT_TRUE(readRegularFile(folder.path() / "dangling", 1 << 20).missing);
}

TEST(FileAccess, CreatingNeverReplacesAnythingOrFollowsALink) {
    rumo::testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "new";
    EXPECT_EQ(createFileExclusively(file, "first", 0644), 0);
    EXPECT_EQ(contents(file), "first");
    // The second call must fail and leave the first text in place.
    EXPECT_EQ(createFileExclusively(file, "second", 0644), EEXIST);
    EXPECT_EQ(contents(file), "first");

    const fs::path elsewhere = folder.path() / "elsewhere";
    fs::create_symlink(elsewhere, folder.path() / "dangling");
    // Exclusive creation treats the link as a name already taken, even though it points at
    // nothing. Following it would have created the file elsewhere.
    EXPECT_EQ(createFileExclusively(folder.path() / "dangling", "planted", 0644), EEXIST);
    EXPECT_FALSE(fs::exists(elsewhere)) << "nothing was written through the link";

    EXPECT_EQ(createFileExclusively(folder.path() / "no-such-folder" / "file", "x", 0644), ENOENT);
}

TEST(FileAccess, ReplacingIsWholeAndLeavesNothingBeside) {
    rumo::testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "settings";
    put(file, "old");
    EXPECT_EQ(replaceFile(file, "new text", 0640), 0);
    EXPECT_EQ(contents(file), "new text");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits, so the mode must be exactly the
    // one passed in.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // One entry means only the target is left, with no temporary file next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

    EXPECT_EQ(replaceFile(folder.path() / "no-such-folder" / "file", "x", 0644), ENOENT);
}
