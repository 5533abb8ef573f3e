/*
 * Tests classify, which takes one letter per core and the kernel's list of named levels and gives
 * each core a group, a tier and a rank, in CPU order. Most cases write their input and result as
 * short strings through letters and shape, so a whole machine fits on one line. The last test
 * compares full CoreIdentity values, because shape leaves out the stored letter.
 */
#include "RumoCore/CoreTopology/CoreTopology.h"

#include <gtest/gtest.h>
#include <string>

using rumo::CoreIdentity;
using rumo::CoreTier;
using rumo::CoreTopology::classify;
using rumo::CoreTopology::Level;

namespace {

// The character '0' becomes the byte 0, which marks a core without a letter.
std::vector<std::uint8_t> letters(const std::string& text) {
    std::vector<std::uint8_t> out;
    for (char c : text) {
        out.push_back(c == '0' ? 0 : static_cast<std::uint8_t>(c));
    }
    return out;
}

// (group, tier, rank) of each core, written as e.g. "0P0 1E1".
std::string shape(const std::vector<CoreIdentity>& ids) {
    std::string out;
    for (const auto& id : ids) {
        if (!out.empty()) {
            out += ' ';
        }
        out += std::to_string(id.group) + std::string(rumo::letter(id.tier)) + std::to_string(id.rank);
    }
    return out;
}

} // namespace

TEST(CoreTopology, LettersMeetLevels) {
    struct Case {
        const char* what;
        std::string types;
        std::vector<Level> levels;
        std::string expected;
    };
    // Levels pair with letters by core count when the counts tell them apart: ten P and four E
    // find the levels of 10 and 4. With equal counts the order decides, P first. In "EEEEPPPP" the
    // P cores thus get the first level, Efficiency, and come out as 0E0: a known level name
    // outranks the letter.
    const Case cases[] = {
        {"levels sharing a count match by position",
         "PPPPEEEE",
         {{"Performance", 4}, {"Efficiency", 4}},
         "0P0 0P0 0P0 0P0 1E1 1E1 1E1 1E1"},
        {"distinct counts match by count, whatever the CPU order",
         "EEPPPPPPPPEEPP",
         {{"Performance", 10}, {"Efficiency", 4}},
         "1E1 1E1 0P0 0P0 0P0 0P0 0P0 0P0 0P0 0P0 1E1 1E1 0P0 0P0"},
        {"by position the kernel's first level goes to P",
         "EEEEPPPP",
         {{"Efficiency", 4}, {"Performance", 4}},
         "1P1 1P1 1P1 1P1 0E0 0E0 0E0 0E0"},
        {"a Super level in any case", "PE", {{"sUpEr", 1}, {"Efficiency", 2}}, "0S0 1E1"},
        {"an unknown level name falls back to the letter", "PE", {{"Fast", 1}, {"Slow", 2}}, "0P0 1E1"},
        {"one level for two letters: letters keep their order", "EP", {{"Performance", 2}}, "1E1 0P0"},
        {"a letter outside P, M, E gets no level and sorts last",
         "XPE",
         {{"Performance", 5}, {"Efficiency", 6}, {"Other", 7}},
         "2C2 0P0 1E1"},
        {"one letter: cores without a letter form group 1", "PP00", {}, "0P0 0P0 1C1 1C1"},
        {"two letters: cores without a letter join the last group", "P0E", {}, "0P0 1C2 1E1"},
        {"no letters at all", "000", {}, "0C0 0C0 0C0"},
        {"nothing", "", {{"Performance", 4}}, ""},
        {"one letter and no levels (Linux) reads no level", "PPPP", {}, "0P0 0P0 0P0 0P0"},
        {"M sits between P and E", "EMP", {}, "2E2 1C1 0P0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape(classify(letters(c.types), c.levels)), c.expected) << c.what;
    }
}

TEST(CoreTopology, KeepsTheLetterOfEachCore) {
    auto ids = classify(letters("P0E"), {});
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], (CoreIdentity{0, CoreTier::performance, 'P', 0}));
    // The core without a letter shares group 1 with the E core but ranks behind it, 2 against 1.
    EXPECT_EQ(ids[1], (CoreIdentity{1, CoreTier::unknown, 0, 2}));
    EXPECT_EQ(ids[2], (CoreIdentity{1, CoreTier::efficiency, 'E', 1}));
}
