/*
 * Checks how the memory provider turns meminfo, memory blocks, sysctl overrides and pressure files
 * into one sample. Each case builds its own context, edits the tree where needed and then takes a
 * single sample from a temporary provider, so nothing carries over between cases. A failed total
 * or failed statistics make the whole reading unavailable, whereas a pressure or swap failure
 * stays inside an otherwise valid sample.
 */
#include "RumoSensors/Providers/MemoryProvider.h"
#include "RumoSensors/Providers/ProviderContext.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rumo;
using rumo::testing::ProviderContext;

TEST(MemoryProvider, ReadsUsedCompressedSwapAndPressure) {
    ProviderContext context("providers/memory");
    auto memory = MemoryProvider().sample();
    ASSERT_TRUE(memory.hasValue()) << *memory.reason();
    const std::uint64_t kB = 1024;
    EXPECT_EQ(memory.valuePtr()->total, 16384000 * kB);
    // anonymous 3072000 kB + wired 246400 kB + compressed (Zswap and two zram devices) 174080 kB
    EXPECT_EQ(memory.valuePtr()->compressed, 174080 * kB);
    // The three parts add up to 3492480 kB, well below the total of 16384000 kB, so no cap applies
    // here.
    EXPECT_EQ(memory.valuePtr()->used, (3072000 + 246400 + 174080) * kB);
    EXPECT_EQ(memory.valuePtr()->swapTotal, 8ull << 30);
    EXPECT_EQ(memory.valuePtr()->swapUsed, 2ull << 30);
    EXPECT_EQ(memory.valuePtr()->pressure, Reading<PressureLevel>::of(PressureLevel::warning));
}

TEST(MemoryProvider, TheTotalIsTheInstalledMemory) {
    // MemTotal says 15.5 GiB; the online memory blocks make 16.
    ProviderContext context("memory/blocks");
    auto memory = MemoryProvider().sample();
    ASSERT_TRUE(memory.hasValue()) << *memory.reason();
    EXPECT_EQ(memory.valuePtr()->total, 16ull << 30);
    EXPECT_EQ(memory.valuePtr()->used, 2500000ull * 1024);
}

TEST(MemoryProvider, UsedNeverExceedsTotal) {
    ProviderContext context("providers/memory");
    // The Zswap figure is 2^54 - 1 kB, the largest that still fits 64 bits once multiplied by
    // 1024. Adding the other 1300 kB would wrap an unsigned sum, and those 1300 kB alone already
    // exceed the 1000 kB total, so the result has to be capped at the total.
    context.tree.write("proc/meminfo", "MemTotal: 1000 kB\nActive(anon): 900 kB\nUnevictable: 400 kB\n"
                                       "Zswap: 18014398509481983 kB\n");
    auto memory = MemoryProvider().sample();
    ASSERT_TRUE(memory.hasValue());
    EXPECT_EQ(memory.valuePtr()->used, 1000u * 1024);
}

TEST(MemoryProvider, PressureReasons) {
    struct Case {
        const char* sysctl; // rumo/sysctl contents; null leaves the fixture's PSI file
        bool removePSI;
        Reading<PressureLevel> expected;
    };
    // The fixture's own PSI file reads as warning, as the first test shows. The last three cases
    // leave that file in place, so their results also prove that a sysctl override wins over it.
    // Levels 0 and 3 are not accepted, and the reason quotes the number returned.
    const std::vector<Case> cases = {
        {nullptr, true,
         Reading<PressureLevel>::unavailable("kern.memorystatus_vm_pressure_level returned 0")},
        {"kern.memorystatus_vm_pressure_level=3\n", false,
         Reading<PressureLevel>::unavailable("kern.memorystatus_vm_pressure_level returned 3")},
        {"kern.memorystatus_vm_pressure_level=4\n", false,
         Reading<PressureLevel>::of(PressureLevel::critical)},
        {"kern.memorystatus_vm_pressure_level=1\n", false, Reading<PressureLevel>::of(PressureLevel::normal)},
    };
    for (const auto& c : cases) {
        ProviderContext context("providers/memory");
        if (c.removePSI) {
            context.tree.remove("proc/pressure");
        }
        if (c.sysctl) {
            context.tree.write("rumo/sysctl", c.sysctl);
        }
        auto memory = MemoryProvider().sample();
        ASSERT_TRUE(memory.hasValue());
        // A streamed null char pointer is not valid, so the case without an override prints a
        // fixed label.
        EXPECT_EQ(memory.valuePtr()->pressure, c.expected) << (c.sysctl ? c.sysctl : "no PSI");
    }
}

TEST(MemoryProvider, FailuresAndAMissingSwapRecord) {
    {
        ProviderContext context("providers/memory");
        context.tree.remove("proc/meminfo");
        EXPECT_EQ(MemoryProvider().sample(), Reading<MemorySample>::unavailable("host_statistics64 failed"));
    }
    {
        ProviderContext context("providers/memory");
        // An override with nothing after the equals sign makes that one sysctl fail while the rest
        // of the fixture stays readable.
        context.tree.write("rumo/sysctl", "hw.memsize=\n");
        EXPECT_EQ(MemoryProvider().sample(), Reading<MemorySample>::unavailable("hw.memsize failed"));
    }
    {
        ProviderContext context("providers/memory");
        context.tree.write("rumo/sysctl", "vm.swapusage=\n");
        auto memory = MemoryProvider().sample();
        // A missing swap record is not an error: swap reads as zero and the memory figures
        // survive.
        ASSERT_TRUE(memory.hasValue());
        EXPECT_EQ(memory.valuePtr()->swapTotal, 0u);
        EXPECT_EQ(memory.valuePtr()->swapUsed, 0u);
    }
}
