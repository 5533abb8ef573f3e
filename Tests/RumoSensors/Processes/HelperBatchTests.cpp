/*
 * Checks how the helper's output, taken one line at a time, becomes a HelperBatch. An optional
 * header comes first, then processor rows, then, from version 3 on, a memory line that sends later
 * rows to the other list, and an empty line ends the batch. The reader keeps its place between
 * lines, so their order decides where a row lands.
 */
#include "RumoSensors/Processes/HelperBatch.h"

#include <gtest/gtest.h>

namespace rumo {
namespace {

// Feeds the lines to a fresh reader and fails if one follows the end. The caller can ask through
// ended whether the last line closed the batch.
HelperBatch read(const std::vector<std::string>& lines, bool* ended = nullptr) {
    HelperBatchReader reader;
    bool done = false;
    for (const auto& line : lines) {
        EXPECT_FALSE(done) << "a line after the end: " << line;
        done = reader.take(line);
    }
    if (ended) {
        *ended = done;
    }
    return reader.batch();
}

TEST(HelperBatch, RowsKeepSpacesInNamesAndNeedThreeNumbers) {
    struct Case {
        const char* line;
        std::optional<HelperRow> row;
    };
    // The line is split at its first three spaces and the rest is the name, so a second space
    // before the name belongs to it, while one between numbers makes an empty field. An empty name
    // becomes "pid 412". The id must fit 32 bits, so 4294967296 is one too many; the other two
    // numbers may use all 64.
    const Case cases[] = {
        {"412 1000 2048 Google Chrome Helper", HelperRow{412, 1000, 2048, "Google Chrome Helper"}},
        {"412 1000 2048 ", HelperRow{412, 1000, 2048, "pid 412"}},
        {"412 1000 2048  two leading", HelperRow{412, 1000, 2048, " two leading"}},
        {"412 1000  2048 x", std::nullopt}, // an empty field
        {"412 1000 2048", std::nullopt},    // three pieces
        {"412 -1 2048 x", std::nullopt},
        {"4294967296 1 2 x", std::nullopt}, // not a 32-bit id
        {"1 18446744073709551615 0 x", HelperRow{1, 18446744073709551615ULL, 0, "x"}},
        {"1 18446744073709551616 0 x", std::nullopt},
        {"memory", std::nullopt},
        {"a b c d", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelperBatchReader::row(c.line), c.row) << c.line;
    }
}

TEST(HelperBatch, TheFirstLineIsAHeaderOnlyInItsExactForm) {
    struct Case {
        const char* first;
        bool legacy;
        int version;
        std::uint64_t elapsed;
        std::size_t cpuRows; // the first line counts as a row when it parses as one
    };
    // A bad version or a wrong number of pieces makes the batch legacy with version 1, while a bad
    // elapsed time only costs that value.
    const Case cases[] = {
        {"rumo-helper 4 1500", false, 4, 1500, 0},
        {"rumo-helper  3   7", false, 3, 7, 0}, // empty pieces are dropped
        {"rumo-helper 4 soon", false, 4, 0, 0},
        {"rumo-helper 1 1500", true, 1, 0, 0},
        {"rumo-helper x 1500", true, 1, 0, 0},
        {"rumo-helper 4 1500 x", true, 1, 0, 0}, // four pieces
        {"12 3400 5600 launchd", true, 1, 0, 1},
    };
    for (const auto& c : cases) {
        bool ended = false;
        auto batch = read({c.first, "1 2 3 x", ""}, &ended);
        EXPECT_TRUE(ended) << c.first;
        EXPECT_EQ(batch.legacy, c.legacy) << c.first;
        EXPECT_EQ(batch.version, c.version) << c.first;
        EXPECT_EQ(batch.elapsed, c.elapsed) << c.first;
        // The extra one is the fixed row "1 2 3 x", which counts in each case.
        EXPECT_EQ(batch.cpuRows.size(), c.cpuRows + 1) << c.first;
    }
}

TEST(HelperBatch, TheMemorySwitchNeedsVersionThree) {
    struct Case {
        const char* header;
        std::size_t cpuRows;
        std::size_t memoryRows;
    };
    // Before version 3 the rows b and c stay with the processor rows: version 2 has a, b and c,
    // and the legacy case also counts its first line, which makes four.
    const Case cases[] = {
        {"rumo-helper 4 9", 1, 2},
        {"rumo-helper 3 9", 1, 2},
        {"rumo-helper 2 9", 3, 0}, // "memory" is a row that does not parse
        {"5 6 7 legacy", 4, 0},
    };
    for (const auto& c : cases) {
        auto batch = read({c.header, "1 1 1 a", "memory", "2 2 2 b", "3 3 3 c", ""});
        EXPECT_EQ(batch.cpuRows.size(), c.cpuRows) << c.header;
        EXPECT_EQ(batch.memoryRows.size(), c.memoryRows) << c.header;
    }
}

} // namespace
} // namespace rumo
