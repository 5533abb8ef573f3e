/*
 * Checks how memory figures from proc/meminfo and the zram devices become page counts, using a
 * shared fixture for the full mapping and small written trees for the edge cases. Text goes
 * through parseMemInfo, hostStatistics64 combines the fields, and zramMemoryUsed adds the
 * compressed devices. A Context carries the root to read from, and a MemInfoScope on it makes
 * repeated reads within its lifetime give one result.
 */
#include "Platform/Context/Context.h"
#include "Platform/VmStat/MemInfo.h"
#include "Platform/VmStat/VmStatistics.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace rumo::sys;
using rumo::testing::FixtureTree;

namespace {

std::uint64_t pageSize() {
    return static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Expected values follow the page size of the machine running the test. Callers add their kB
// figures first and convert once, so rounding down happens at most once: with 4096-byte pages
// 64000 kB is 16000 pages.
std::uint64_t pagesOf(std::uint64_t kB) {
    return kB * 1024 / pageSize();
}

} // namespace

TEST(VmStatistics, MapsMeminfoToThePageCountsOfUsedMemory) {
    Context context(Root(std::string(RUMO_FIXTURES) + "/providers/memory"));
    auto stats = hostStatistics64(context);
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->internal_page_count, pagesOf(2048000 + 1024000)) << "anonymous pages";
    // The five fields add up to 246400 kB, which is 61600 pages of 4096 bytes.
    EXPECT_EQ(stats->wire_count, pagesOf(64000 + 128000 + 16000 + 32000 + 6400))
        << "unevictable, unreclaimable slab, kernel stacks, page tables and per-cpu memory";
    EXPECT_EQ(stats->purgeable_count, 0u);
    EXPECT_EQ(stats->external_page_count, pagesOf(4096000)) << "page cache is not used memory";
    EXPECT_EQ(stats->free_count, pagesOf(8192000));
    // Zswap 50 MiB, zram0 100 MiB and zram1 20 MiB in use; vda is not a zram device.
    EXPECT_EQ(stats->compressor_page_count, (51200ull * 1024 + 104857600 + 20971520) / pageSize());
}

TEST(VmStatistics, ZramUsesTheThirdFieldOfEveryDevice) {
    FixtureTree tree;
    tree.write("sys/block/zram0/mm_stat", "4096 1000 8192 0 8192 0 0 0 0\n");
    tree.write("sys/block/zram3/mm_stat", "  1 2 3\n");
    tree.write("sys/block/zram4/mm_stat", "garbage\n");
    tree.makeDirectory("sys/block/zram5"); // being set up: no mm_stat yet
    // The 8192 comes from zram0 and the 3 from zram3, whose line starts with blanks. The
    // unparsable file and the device without one add nothing and do not spoil the sum.
    EXPECT_EQ(zramMemoryUsed(Root(tree.path())), 8192u + 3u);
    EXPECT_EQ(zramMemoryUsed(Root(tree.path() + "/sys")), 0u) << "no sys/block";
}

TEST(VmStatistics, FailsWithoutAReadableMemTotal) {
    FixtureTree tree;
    Context context{Root(tree.path())};
    EXPECT_FALSE(hostStatistics64(context)) << "no proc/meminfo";
    // Now the file can be read and has valid lines, so only the missing MemTotal can make the call
    // fail.
    tree.write("proc/meminfo", "MemFree: 100 kB\nActive(anon): 5 kB\n");
    EXPECT_FALSE(hostStatistics64(context));
    EXPECT_FALSE(parseMemInfo("MemTotal: lots kB\n"));
}

TEST(MemInfo, ParsesOnlyWholeKeysAndLeavesMissingFieldsZero) {
    // Active(anon) stands before Active, so a search by prefix would give 7 for both.
    auto info = parseMemInfo("MemTotal:  1000 kB\nActive(anon):  7 kB\nActive:  9 kB\nSwapTotal: 0 kB");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->memTotal, 1000u);
    EXPECT_EQ(info->activeAnon, 7u);
    EXPECT_EQ(info->active, 9u) << "Active is not confused with Active(anon)";
    EXPECT_EQ(info->zswap, 0u) << "older kernels print no Zswap line";
    EXPECT_EQ(info->percpu, 0u);
}

TEST(MemInfo, AScopeReadsTheFileOnceForEveryCaller) {
    FixtureTree tree;
    tree.write("proc/meminfo", "MemTotal: 1000 kB\n");
    Context context{Root(tree.path())};
    {
        // The inner block ends the scope before the last read, which must then see the rewritten
        // file.
        MemInfoScope scope(context);
        EXPECT_EQ(readMemInfo(context)->memTotal, 1000u);
        tree.write("proc/meminfo", "MemTotal: 2000 kB\n");
        EXPECT_EQ(readMemInfo(context)->memTotal, 1000u) << "one instant for the whole sample";
    }
    EXPECT_EQ(readMemInfo(context)->memTotal, 2000u) << "outside a scope every read is fresh";

    tree.remove("proc/meminfo");
    // The file is already gone when this scope opens, so its first read fails, and writing the
    // file afterwards must not change the answer.
    MemInfoScope scope(context);
    EXPECT_FALSE(readMemInfo(context));
    tree.write("proc/meminfo", "MemTotal: 3000 kB\n");
    EXPECT_FALSE(readMemInfo(context)) << "a failed read also holds for the scope";
}
