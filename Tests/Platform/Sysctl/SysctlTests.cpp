/*
 * Tests sysctl-style lookups answered from Linux files: by name, by number vector, and through
 * sysctlValue, which gives a typed value only when the sizes agree. A Context over a fixture tree
 * stands for the machine, and a rumo/sysctl file in that tree can replace or add names. The memory
 * size has two sources, the online memory blocks and MemTotal, and several tests settle which one
 * wins and when the blocks are counted again.
 */
#include "Platform/Context/Context.h"
#include "Platform/NetIf/InterfaceTable.h"
#include "Platform/Sysctl/InstalledMemory.h"
#include "Platform/Sysctl/Pressure.h"
#include "Platform/Sysctl/Sysctl.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rumo::sys;
using rumo::testing::FixtureTree;

TEST(Sysctl, AnswersMemoryNamesFromMeminfo) {
    Context context(Root(std::string(RUMO_FIXTURES) + "/providers/memory"));
    EXPECT_EQ(sysctlValue<std::uint64_t>(context, "hw.memsize"), 16384000ull * 1024);
    auto swap = sysctlValue<SwapUsage>(context, "vm.swapusage");
    ASSERT_TRUE(swap);
    EXPECT_EQ(swap->total, 8ull << 30);
    EXPECT_EQ(swap->used, 2ull << 30);
    EXPECT_EQ(swap->available, 6ull << 30);
    EXPECT_EQ(sysctlValue<std::int32_t>(context, "kern.memorystatus_vm_pressure_level"), 2);
}

TEST(Sysctl, TheMemorySizeIsTheInstalledMemoryOfTheOnlineBlocks) {
    // Eight online blocks of 2 GiB, one offline; MemTotal is 15.5 GiB.
    Context context(Root(std::string(RUMO_FIXTURES) + "/memory/blocks"));
    // The offline block must not count: with it the answer would be 18 GiB.
    EXPECT_EQ(sysctlValue<std::uint64_t>(context, "hw.memsize"), 16ull << 30);
    EXPECT_EQ(onlineBlockBytes(context.root()), 16ull << 30);
}

TEST(Sysctl, TheMemorySizeFallsBackToMemTotal) {
    constexpr std::uint64_t memTotal = 16243324ull * 1024;
    struct Case {
        const char* why;
        const char* blockSize; // null removes the memory folder
    };
    const std::vector<Case> cases{
        {"no memory folder", nullptr},
        {"a block size that is not hexadecimal", "0x80000000\n"},
        {"a block size of 0", "0\n"},
        {"blocks that hold less than MemTotal", "8000000\n"},
        {"a product past 64 bits", "ffffffffffffffff\n"},
    };
    // Eight blocks are online, so a size of 8000000, hexadecimal for 128 MiB, makes only 1 GiB,
    // less than the 15.5 GiB of MemTotal, and ffffffffffffffff times eight overflows. Each case
    // must end at MemTotal and not at a wrong total.
    for (const Case& c : cases) {
        FixtureTree tree("memory/blocks");
        if (c.blockSize) {
            tree.write("sys/devices/system/memory/block_size_bytes", c.blockSize);
        } else {
            tree.remove("sys/devices/system/memory");
        }
        Context context{Root(tree.path())};
        EXPECT_EQ(sysctlValue<std::uint64_t>(context, "hw.memsize"), memTotal) << c.why;
    }
    // The text is bare hexadecimal: a trailing newline is accepted, a unit or an empty text is
    // not.
    EXPECT_EQ(parseBlockSize("8000000\n"), 0x8000000u);
    EXPECT_FALSE(parseBlockSize(""));
    EXPECT_FALSE(parseBlockSize("80000000 kB"));
}

TEST(Sysctl, TheBlocksAreCountedAgainWhenMemTotalChanges) {
    FixtureTree tree("memory/blocks");
    Context context{Root(tree.path())};
    ASSERT_EQ(sysctlValue<std::uint64_t>(context, "hw.memsize"), 16ull << 30);
    // A block goes off line: until MemTotal moves the count is kept, then the blocks are counted again.
    tree.write("sys/devices/system/memory/memory6/online", "0\n");
    EXPECT_EQ(sysctlValue<std::uint64_t>(context, "hw.memsize"), 16ull << 30);
    // Seven blocks of 2 GiB make 14 GiB. The new MemTotal is about 13.5 GiB, still below that, so
    // the block count is accepted again.
    tree.write("proc/meminfo", "MemTotal:       14146172 kB\n");
    EXPECT_EQ(sysctlValue<std::uint64_t>(context, "hw.memsize"), 14ull << 30);
}

// hw.memsizex shows that a name is matched whole and not by its beginning.
TEST(Sysctl, NamesLinuxLacksFail) {
    Context context(Root(std::string(RUMO_FIXTURES) + "/providers/memory"));
    for (const char* name :
         {"hw.nperflevels", "hw.perflevel0.logicalcpu", "hw.perflevel0.name", "hw.memsizex"}) {
        std::size_t size = 0;
        EXPECT_EQ(sysctlByName(context, name, nullptr, &size), -1) << name;
    }
    FixtureTree empty;
    Context bare{Root(empty.path())};
    EXPECT_FALSE(sysctlValue<std::uint64_t>(bare, "hw.memsize")) << "no meminfo";
    EXPECT_FALSE(sysctlValue<std::int32_t>(bare, "kern.memorystatus_vm_pressure_level")) << "no PSI";
}

TEST(Sysctl, SizesAndBuffersBehaveAsTheKernelsDo) {
    Context context(Root(std::string(RUMO_FIXTURES) + "/providers/memory"));
    std::size_t size = 0;
    // A null buffer only asks for the size; with a buffer, the size passed in is its capacity and
    // must be given.
    ASSERT_EQ(sysctlByName(context, "hw.memsize", nullptr, &size), 0);
    EXPECT_EQ(size, 8u);
    std::uint32_t small = 0;
    size = sizeof small;
    EXPECT_EQ(sysctlByName(context, "hw.memsize", &small, &size), -1) << "too small a buffer";
    EXPECT_EQ(sysctlByName(context, "hw.memsize", &small, nullptr), -1);
    // The value has 8 bytes and an int32_t has 4, so it is refused and not cut down.
    EXPECT_FALSE(sysctlValue<std::int32_t>(context, "hw.memsize")) << "a value of another size";
}

TEST(Sysctl, FixtureLinesOverrideAndAddNames) {
    FixtureTree tree("providers/memory");
    // Each line is name=value, and # starts a comment. vm.swapusage lists total, available and
    // used in that order, so used is 600. The empty hw.memsize hides the value that proc/meminfo
    // would give.
    tree.write("rumo/sysctl", "# levels of a hybrid machine\n"
                              "hw.nperflevels=2\n"
                              "hw.perflevel0.name=Performance\n"
                              "hw.perflevel0.logicalcpu=8\n"
                              "kern.memorystatus_vm_pressure_level=3\n"
                              "hw.memsize=\n"
                              "vm.swapusage=1000 400 600\n");
    Context context{Root(tree.path())};
    EXPECT_EQ(sysctlValue<std::int32_t>(context, "hw.nperflevels"), 2);
    EXPECT_EQ(sysctlValue<std::int32_t>(context, "hw.perflevel0.logicalcpu"), 8);
    EXPECT_EQ(sysctlValue<std::int32_t>(context, "kern.memorystatus_vm_pressure_level"), 3);
    EXPECT_FALSE(sysctlValue<std::uint64_t>(context, "hw.memsize")) << "an empty value makes the name fail";
    auto swap = sysctlValue<SwapUsage>(context, "vm.swapusage");
    ASSERT_TRUE(swap);
    EXPECT_EQ(swap->total, 1000u);
    EXPECT_EQ(swap->used, 600u);

    char name[64] = {};
    // Offering 63 of the 64 zeroed bytes keeps the last one zero, so EXPECT_STREQ finds an end
    // whatever the call writes.
    std::size_t size = 63;
    ASSERT_EQ(sysctlByName(context, "hw.perflevel0.name", name, &size), 0);
    EXPECT_STREQ(name, "Performance");
    EXPECT_EQ(size, 12u) << "the text and its terminating zero";
    char tiny[4] = {};
    size = sizeof tiny;
    EXPECT_EQ(sysctlByName(context, "hw.perflevel0.name", tiny, &size), -1);
}

TEST(Sysctl, TheInterfaceTableIsReachedByItsNameVector) {
    Context context(Root(std::string(RUMO_FIXTURES) + "/providers/network"));
    // The fixture has five interfaces, hence five messages. The fifth element selects the table,
    // and another value there is refused.
    int mib[] = {ctlNet, pfRoute, 0, 0, netRtIfList2, 0};
    std::size_t size = 0;
    ASSERT_EQ(sysctlByMib(context, mib, 6, nullptr, &size), 0);
    EXPECT_EQ(size, 5 * interfaceMessageSize);
    mib[4] = 3;
    EXPECT_EQ(sysctlByMib(context, mib, 6, nullptr, &size), -1);
    EXPECT_EQ(sysctlByMib(context, mib, 5, nullptr, &size), -1);
}

TEST(Pressure, MapsStallAveragesToLevels) {
    struct Case {
        const char* text;
        std::int32_t level;
    };
    // Level 4 needs some at 50 or full at 10, level 2 needs some at 10 or full at 2, and below
    // that the level is 1. The rows sit on and just under these limits: 9.99 with 1.99 gives 1,
    // while 10.00 with 0.00 gives 2.
    const std::vector<Case> cases = {
        {"some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n",
         1},
        {"some avg10=9.99 avg60=0 avg300=0 total=0\nfull avg10=1.99 avg60=0 avg300=0 total=0\n", 1},
        {"some avg10=10.00 avg60=0 avg300=0 total=0\nfull avg10=0.00 avg60=0 avg300=0 total=0\n", 2},
        {"some avg10=3.00 avg60=0 avg300=0 total=0\nfull avg10=2.00 avg60=0 avg300=0 total=0\n", 2},
        {"some avg10=49.99 avg60=0 avg300=0 total=0\nfull avg10=9.99 avg60=0 avg300=0 total=0\n", 2},
        {"some avg10=50.00 avg60=0 avg300=0 total=0\nfull avg10=0.00 avg60=0 avg300=0 total=0\n", 4},
        {"some avg10=20.00 avg60=0 avg300=0 total=0\nfull avg10=10.00 avg60=0 avg300=0 total=0\n", 4},
        {"some avg10=0.00 avg60=90.00 avg300=90.00 total=0\n", 1}, // only the last 10 s count
    };
    for (const auto& c : cases) {
        auto stall = parsePressureStall(c.text);
        ASSERT_TRUE(stall) << c.text;
        EXPECT_EQ(pressureLevel(*stall), c.level) << c.text;
    }
    // The full line may be missing, as the last row above shows, but the some line may not.
    EXPECT_FALSE(parsePressureStall(""));
    EXPECT_FALSE(parsePressureStall("full avg10=1.00 avg60=0 avg300=0 total=0\n"));
    EXPECT_FALSE(parsePressureStall("some avg10=x\n"));
}
