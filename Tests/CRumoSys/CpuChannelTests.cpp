/*
 * Checks, through the C interface, how core channel names are split into a letter and a number,
 * and the ordering built on that split. The parser is tried with a table of accepted and refused
 * names, the comparison both as a sort predicate and pair by pair. No fixture tree is needed,
 * since both functions work on their arguments alone.
 */
#include "CRumoSys.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(CoreChannelParse, AcceptsLetterCpuDigitsAfterTheLastUnderscore) {
    struct Case {
        const char* name;
        int accepted;
        char kind;
        int32_t index;
    };
    // Only the part after the last underscore counts: PACC0_PCPU1 gives P and 1, while PCPU1_
    // leaves nothing to parse and is refused.
    const Case cases[] = {
        {"ECPU0", 1, 'E', 0},
        {"PCPU10", 1, 'P', 10},
        {"PCPU2", 1, 'P', 2},
        {"PACC0_PCPU1", 1, 'P', 1},
        {"A_B_MCPU999999", 1, 'M', 999999},
        {"PCPU1234567", 0, 0, 0}, // seven digits
        {"pCPU1", 0, 0, 0},
        {"PCPU", 0, 0, 0},
        {"PCPU1x", 0, 0, 0},
        {"PCPU-1", 0, 0, 0},
        {"PCPU 1", 0, 0, 0},
        {"PACC0_", 0, 0, 0},
        {"PCPU1_", 0, 0, 0},
        {"PGPU1", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Both outputs start at zero and the refused rows expect zero, so a partial result, such
        // as the P of PCPU1x, would fail the row.
        char kind = 0;
        int32_t index = 0;
        EXPECT_EQ(rumo_core_channel_parse(c.name, &kind, &index), c.accepted) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }
    // Either output may be null when the caller only wants to know whether the name is a core; a
    // null name is refused, not read.
    EXPECT_EQ(rumo_core_channel_parse("ECPU3", nullptr, nullptr), 1);
    EXPECT_EQ(rumo_core_channel_parse(nullptr, nullptr, nullptr), 0);
}

TEST(CoreChannelCompare, PrefixThenLetterThenNumber) {
    // Numbers compare as numbers, so PCPU2 precedes PCPU10 where plain text order would reverse
    // them. PACC0_PCPU1 comes last in spite of its lower number, because the names without a
    // prefix go first.
    std::vector<std::string> names{"PACC0_PCPU1", "PCPU10", "ECPU0", "PCPU2"};
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return rumo_core_channel_compare(a.c_str(), b.c_str()) < 0;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"ECPU0", "PCPU2", "PCPU10", "PACC0_PCPU1"}));

    EXPECT_LT(rumo_core_channel_compare("A_PCPU9", "B_ECPU0"), 0) << "prefixes decide first";
    EXPECT_LT(rumo_core_channel_compare("AB_ECPU0", "A_PCPU0"), 0) << "strncmp over the shorter prefix";
    EXPECT_LT(rumo_core_channel_compare("PCPU01", "PCPU1"), 0) << "equal keys fall back to strcmp";
    EXPECT_EQ(rumo_core_channel_compare("PCPU3", "PCPU3"), 0);
    EXPECT_GT(rumo_core_channel_compare("PCPU3", "GPU"), 0) << "a name that does not parse: strcmp";
    EXPECT_LT(rumo_core_channel_compare(nullptr, "PCPU3"), 0);
}
