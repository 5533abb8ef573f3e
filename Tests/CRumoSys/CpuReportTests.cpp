/*
 * Checks the text report of the CPU sampler and the bounded writer that shortens such text. The
 * writer is tested alone first, with small buffers; the sampler tests then build a fixture tree,
 * install it, create a sampler and compare its report with expected text. The order matters: the
 * tree must be installed before the sampler is created, and an update must run before the channel
 * section has residencies to show.
 */
#include "CRumoSys.h"
#include "Platform/ReportWriter/ReportWriter.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using rumo::sys::ReportWriter;
using rumo::testing::FixtureTree;

namespace {

// Gets the report and checks the buffer contract on each call. The buffer has one byte more than
// the sampler is told about, and that byte must still be '#' afterwards. The returned count must
// equal the text's length without its terminating zero, which also holds for an empty report.
std::string describe(rumo_cpu_sampler* sampler, int32_t len = 65536) {
    std::vector<char> buffer(static_cast<std::size_t>(len) + 1, '#');
    int32_t n = rumo_cpu_sampler_describe(sampler, buffer.data(), len);
    EXPECT_EQ(buffer[static_cast<std::size_t>(len)], '#') << "wrote past the buffer";
    std::string text(buffer.data());
    EXPECT_EQ(n, static_cast<int32_t>(text.size()));
    return text;
}

} // namespace

// The marker line is 19 characters, 20 with its zero, and that much is kept back from the start.
// With a length of 30 the text may use 10 bytes: "first\n" takes 6, and "second line\n" would need
// 12 more, so the text goes back to the end of "first\n" and the marker follows.
TEST(ReportWriter, KeepsWholeLinesAndMarksTheCut) {
    struct Case {
        const char* what;
        int32_t len;
        std::vector<const char*> appends;
        std::string expected;
    };
    // The rows of length 25 and 26 fix the boundary: "1234\n" needs 6 bytes with its zero, which
    // is over a limit of 5 but just fits a limit of 6.
    const Case cases[] = {
        {"fits", 64, {"one\n", "two\n"}, "one\ntwo\n"},
        {"cut back to the last whole line", 30, {"first\n", "second line\n"}, "first\n(output truncated)\n"},
        {"no whole line left", 30, {"a text without any newline"}, "(output truncated)\n"},
        {"nothing is written after an overflow",
         30,
         {"first\n", "second line\n", "x\n"},
         "first\n(output truncated)\n"},
        {"the limit is the length less 20", 25, {"1234\n"}, "(output truncated)\n"},
        {"text of exactly the limit minus its zero fits", 26, {"1234\n"}, "1234\n"},
        {"20 bytes or fewer: always empty", 20, {"a\n"}, ""},
        {"a one-byte buffer", 1, {"a\n"}, ""},
    };
    for (const auto& c : cases) {
        // The extra last byte is a guard outside the length given to the writer, checked after
        // finish().
        std::vector<char> buffer(static_cast<std::size_t>(c.len) + 1, '#');
        ReportWriter report(buffer.data(), c.len);
        for (const char* text : c.appends) {
            report.append("%s", text);
        }
        // finish() adds the marker if text was lost, so the buffer is compared only after it. Its
        // result counts the marker but not the terminating zero.
        int32_t n = report.finish();
        EXPECT_EQ(std::string(buffer.data()), c.expected) << c.what;
        EXPECT_EQ(n, static_cast<int32_t>(c.expected.size())) << c.what;
        EXPECT_EQ(buffer.back(), '#') << c.what;
    }
}

// Compares a whole report, so a change to its wording, order or spacing has to be made here too.
// The same sampler is described before and after its update, which shows which section depends on
// a sample.
TEST(CpuReport, DescribesTablesPropertiesCpusAndChannels) {
    FixtureTree tree("cpu/pmgr");
    tree.install();
    auto* sampler = rumo_cpu_sampler_create();
    // The channel section is the last one, so the text from its heading to the end can be compared
    // exactly, without repeating the rest.
    EXPECT_EQ(describe(sampler).substr(describe(sampler).find("channels of IOReport")),
              "channels of IOReport \"CPU Stats\" / \"CPU Core Performance States\" (state and residency):\n"
              " no sample yet\n");

    // 128 is only room for records; the fixture yields 6. The update's sample is what fills the
    // channel lines expected below.
    std::vector<rumo_core_freq> records(128);
    ASSERT_EQ(rumo_cpu_sampler_update(sampler, records.data(), 128), 6);
    // The property list is wider than the table list: voltage-states5-sramx reads as frequencies
    // but is not taken as a table, and voltage-states9-sram is shown although it does not read as
    // any. PCPU2 has three active states while both tables have two steps, hence "0 of 2".
    // PACC0_PCPU1 stands before PCPU2 here, unlike in the sorted records of an update.
    EXPECT_EQ(
        describe(sampler),
        "== CPU frequency\n"
        "frequency tables: looked for voltage-states<N>-sram on the power manager (pmgr), else on the one "
        "device "
        "tree node that has them\n"
        " table pmgr voltage-states1-sram 2 steps 600-1800 MHz\n"
        " table pmgr voltage-states5-sram 2 steps 600-3228 MHz\n"
        "properties named voltage-states* in the device tree:\n"
        " node pmgr\n"
        "  voltage-states1-sram: 24 bytes, reads as 2 steps 600-1800 MHz, c0270900 00000000 00000000 "
        "00000000 "
        "40771b00 00000000\n"
        "  voltage-states5-sram: 20 bytes, reads as 2 steps 600-3228 MHz, 0046c323 00000000 005f67c0 "
        "00000000 "
        "ffffffff\n"
        "  voltage-states5-sramx: 16 bytes, reads as 2 steps 700-800 MHz, 60ae0a00 00000000 00350c00 "
        "00000000\n"
        "  voltage-states9-sram: 16 bytes, does not read as frequencies, 50c30000 00000000 a0bb0d00 "
        "00000000\n"
        "cpus in the device tree (-1 where a property is missing):\n"
        " cpu0 type E, logical-cpu-id 0, cpu-id 0, cluster-id 0, cluster-core-id 0\n"
        " cpu1 type E, logical-cpu-id 1, cpu-id 1, cluster-id 0, cluster-core-id 1\n"
        " cpu2 type P, logical-cpu-id 2, cpu-id 2, cluster-id 1, cluster-core-id 0\n"
        " cpu3 type P, logical-cpu-id 3, cpu-id 3, cluster-id 1, cluster-core-id 1\n"
        "channels of IOReport \"CPU Stats\" / \"CPU Core Performance States\" (state and residency):\n"
        " ECPU0 kind E index 0: IDLE 100, V0 0, V1 0; 2 active states, table voltage-states1-sram\n"
        " ECPU1 kind E index 1: IDLE 50, V0 30, V1 20; 2 active states, table voltage-states1-sram\n"
        " PCPU0 kind P index 0: OFF 10, IDLE 30, V0 20, V1 40; 2 active states, table voltage-states5-sram\n"
        " PCPU1 kind P index 1: OFF 0, IDLE 0, V0 0, V1 0; 2 active states, table voltage-states5-sram\n"
        " PACC0_PCPU1 kind P index 1: OFF 5, IDLE 5, V0 0, V1 10; 2 active states, table "
        "voltage-states5-sram\n"
        " PCPU2 kind P index 2: OFF 1, IDLE 1, V0 1, V1 1, V2 1; 3 active states, no table (0 of 2 tables "
        "have "
        "that many steps)\n");

    // A buffer too small for the whole report keeps its whole lines and says it was cut.
    auto cut = describe(sampler, 300);
    // Of the 300 bytes one holds the terminating zero, which leaves at most 299 characters.
    EXPECT_LE(cut.size(), 299u);
    // These 20 characters are the marker line and the line feed before it, so the match also
    // proves that the cut fell at the end of a line.
    EXPECT_EQ(cut.substr(cut.size() - 20), "\n(output truncated)\n");
    EXPECT_EQ(describe(sampler, 20), "");
    rumo_cpu_sampler_destroy(sampler);
}

// With no tables and no channels, each section must say so itself, as an empty section would not
// tell a missing source from a failed read. Because no voltage-states property exists, the report
// also lists the properties of pmgr, here with nothing under the heading.
TEST(CpuReport, SaysWhyNothingWasFound) {
    FixtureTree tree("cpu/homogeneous");
    tree.install();
    auto* sampler = rumo_cpu_sampler_create();
    std::vector<rumo_core_freq> records(128);
    // Zero records is a successful update with nothing to report; -1 would be a failure.
    ASSERT_EQ(rumo_cpu_sampler_update(sampler, records.data(), 128), 0);
    EXPECT_EQ(
        describe(sampler),
        "== CPU frequency\n"
        "frequency tables: looked for voltage-states<N>-sram on the power manager (pmgr), else on the one "
        "device tree node that has them\n"
        " none found\n"
        "properties named voltage-states* in the device tree:\n"
        " none\n"
        "all properties of pmgr (bytes):\n"
        "cpus in the device tree (-1 where a property is missing):\n"
        " cpu0 type P, logical-cpu-id 0, cpu-id 0, cluster-id -1, cluster-core-id 0\n"
        " cpu1 type P, logical-cpu-id 1, cpu-id 1, cluster-id -1, cluster-core-id 1\n"
        "channels of IOReport \"CPU Stats\" / \"CPU Core Performance States\" (state and residency):\n"
        " the group has no channels\n");
    rumo_cpu_sampler_destroy(sampler);
}

// Covers channels that are not cores, a tree without a power manager, a refused subscription and
// bad arguments.
TEST(CpuReport, OtherChannelsAndMissingPieces) {
    FixtureTree tree;
    tree.write("rumo/registry/arm-io/.name", "arm-io\n");
    // The line "--" separates two samples, and the update covers the time between them. PCPU0 goes
    // from IDLE 0 to 4, which the report shows as 4. CPU Complex does not parse as a core, so it
    // gets a line in the report but no record, and the update returns 1.
    tree.write(
        "rumo/ioreport/CPU Stats/CPU Core Performance States",
        "PCPU0: IDLE 0\nCPU Complex: IDLE 0, ACTIVE 0\n--\nPCPU0: IDLE 4\nCPU Complex: IDLE 1, ACTIVE 2\n");
    tree.install();
    auto* sampler = rumo_cpu_sampler_create();
    std::vector<rumo_core_freq> records(128);
    ASSERT_EQ(rumo_cpu_sampler_update(sampler, records.data(), 128), 1);
    auto text = describe(sampler);
    EXPECT_NE(text.find("no AppleARMIODevice node is named pmgr\n"), std::string::npos) << text;
    EXPECT_NE(text.find("cpus in the device tree (-1 where a property is missing):\n none\n"),
              std::string::npos);
    EXPECT_NE(
        text.find(" PCPU0 kind P index 0: IDLE 4; 0 active states, no table (0 of 0 tables have that many "
                  "steps)\n CPU Complex not a core channel: IDLE 1, ACTIVE 2\n"),
        std::string::npos)
        << text;
    rumo_cpu_sampler_destroy(sampler);

    // The script is replaced on disk, then the tree is installed again and a new sampler made,
    // since a sampler stays with the context it was created in. The report is still produced
    // without a subscription and gives that as the reason.
    tree.write("rumo/ioreport/CPU Stats/CPU Core Performance States", "no subscription\nPCPU0: IDLE 0\n");
    tree.install();
    sampler = rumo_cpu_sampler_create();
    EXPECT_NE(describe(sampler).find(" IOReport gave no subscription to the group\n"), std::string::npos);

    // A null sampler, a null buffer and a length of zero each give -1, unlike a buffer that is
    // merely too small, which gives an empty text and 0.
    char buffer[8];
    EXPECT_EQ(rumo_cpu_sampler_describe(nullptr, buffer, 8), -1);
    EXPECT_EQ(rumo_cpu_sampler_describe(sampler, nullptr, 8), -1);
    EXPECT_EQ(rumo_cpu_sampler_describe(sampler, buffer, 0), -1);
    rumo_cpu_sampler_destroy(sampler);
}

// Ten nodes with one matching property each pass the node limit by two, and fifty more on n0 bring
// it to 51 properties, three over its limit. No update is needed, as these sections come from the
// device tree.
TEST(CpuReport, ListsAtMostEightNodesAnd48PropertiesEach) {
    FixtureTree tree;
    for (int node = 0; node < 10; ++node) {
        tree.write("rumo/registry/n" + std::to_string(node) + "/voltage-states-extra", "x");
    }
    for (int i = 0; i < 50; ++i) {
        tree.write("rumo/registry/n0/voltage-states" + std::to_string(i) + "-sram", std::string(40, '\0'));
    }
    tree.install();
    auto* sampler = rumo_cpu_sampler_create();
    auto text = describe(sampler);
    // Text order would put voltage-states10 before voltage-states9. The 40 bytes are cut to eight
    // groups of four, with "..." for the rest, while the size is still given in full.
    EXPECT_NE(text.find("  voltage-states9-sram: 40 bytes, does not read as frequencies, 00000000 00000000 "
                        "00000000 00000000 00000000 00000000 00000000 00000000 ...\n"
                        "  voltage-states10-sram:"),
              std::string::npos)
        << "numeric order, 32 bytes shown";
    EXPECT_NE(text.find("  and 3 more\n"), std::string::npos) << "51 names, 48 shown";
    // Eight nodes are listed, so n8 and n9 are only counted, and n8 must have no line of its own.
    EXPECT_NE(text.find(" and 2 more nodes\n"), std::string::npos);
    EXPECT_EQ(text.find(" node n8\n"), std::string::npos);
    rumo_cpu_sampler_destroy(sampler);
}
