/*
 * Checks reading below a root directory on real temporary files, then the hand-driven clock. The
 * reads return an empty optional for what they refuse, such as a path that climbs, a file over the
 * limit or something that is not a regular file, so the tests look for a missing value and not for
 * an error.
 */
#include "Platform/Clock.h"
#include "Platform/Root.h"
#include "Support/FifoReader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

using rumo::sys::Root;

namespace {

// The constructor makes proc/1 because write creates no parent folders; writing into a missing one
// would fail silently and leave no file.
struct TempTree {
    std::filesystem::path dir;
    TempTree() {
        dir = std::filesystem::temp_directory_path() /
              ("rumo-root-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir / "proc/1");
    }
    ~TempTree() { std::filesystem::remove_all(dir); }
    void write(const std::string& path, const std::string& text) const { std::ofstream(dir / path) << text; }
};

} // namespace

TEST(Root, ReadsFilesBelowItsDirectoryOnly) {
    TempTree tree;
    tree.write("proc/1/comm", "init\n");
    tree.write("proc/value", "  42\n");
    tree.write("secret", "outside proc");
    Root root(tree.dir.string());

    ASSERT_TRUE(root.valid());
    EXPECT_EQ(root.readLine("proc/1/comm"), "init");
    EXPECT_EQ(root.readLine("/proc/1/comm"), "init");
    EXPECT_EQ(root.readInteger("proc/value"), 42);
    // The target exists and lies within the root, so it is the ".." itself that is refused.
    EXPECT_FALSE(root.read("proc/../secret"));
    EXPECT_FALSE(root.read("proc/missing"));
    EXPECT_FALSE(root.read("proc/1/comm", 2)) << "a file over the limit reads as nothing";
    EXPECT_TRUE(root.isDirectory("proc/1"));
    EXPECT_EQ(root.list("proc").size(), 2u);
}

TEST(Root, OnlyRegularFilesAreReadAndNothingElseBlocks) {
    TempTree tree;
    const auto fifo = tree.dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", tree.dir / "device");
    std::filesystem::create_directories(tree.dir / "folder");
    tree.write("linked-target", "7\n");
    std::filesystem::create_symlink("linked-target", tree.dir / "linked");
    Root root(tree.dir.string());

    // Opening a FIFO that has no writer normally waits for one, so the reads run under a helper
    // that returns nothing if they block, instead of hanging the test run.
    auto reads = rumo::testing::readWithoutBlocking(fifo, [&root] {
        return std::vector{root.read("fifo").has_value(), root.readLine("fifo").has_value(),
                           root.readInteger("fifo").has_value(), root.read("device").has_value(),
                           root.read("folder").has_value()};
    });
    ASSERT_TRUE(reads) << "reading a FIFO blocked";
    EXPECT_EQ(*reads, (std::vector{false, false, false, false, false}));
    EXPECT_EQ(root.readInteger("linked"), 7) << "a link to a regular file is still read";
}

TEST(Root, IntegerMustBeTheWholeContent) {
    TempTree tree;
    // A number followed by a unit is no integer here; the leading 12 is not returned.
    tree.write("a", "12 kB");
    tree.write("b", "");
    Root root(tree.dir.string());
    EXPECT_FALSE(root.readInteger("a"));
    EXPECT_FALSE(root.readInteger("b"));
}

TEST(ManualClock, AdvancesAndTellsObservers) {
    rumo::sys::ManualClock clock(5);
    int calls = 0;
    int id = clock.addObserver([&] { ++calls; });
    clock.advance(10);
    EXPECT_EQ(clock.now(), 15u);
    clock.removeObserver(id);
    clock.advance(1);
    EXPECT_EQ(calls, 1);
}
