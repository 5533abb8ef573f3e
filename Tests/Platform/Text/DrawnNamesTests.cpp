/*
 * Runs each name through mendName and compares the result with the expected text, for names that
 * must change and names that must not.
 */
#include "Platform/Text/DrawnNames.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rumo::sys;

TEST(DrawnNames, ControlsThatCouldBreakALineOrReorderTheNameBecomeQuestionMarks) {
    struct Case {
        std::string name;
        std::string drawn;
    };
    // One question mark replaces a whole character, not each byte: U+202E is three bytes in UTF-8,
    // so the first name shrinks from 10 bytes to 8.
    for (const Case& c : std::vector<Case>{
             {"\u202Egpj.exe", "?gpj.exe"},
             {"a\u202Ab\u202Bc\u202Cd\u202De\u202Ef", "a?b?c?d?e?f"},
             {"\u2066\u2067\u2068\u2069", "????"},
             {std::string("two\nlines\0nul\x1B\x7F", 15), "two?lines?nul??"},
             // Left alone: other text of the same lead byte, the marks, and a sequence the kernel cut short.
             {"\u2010\u201C\u2029\u2065\u206A\u200E\u200F\u061C",
              "\u2010\u201C\u2029\u2065\u206A\u200E\u200F\u061C"},
             {"cut\xE2\x80", "cut\xE2\x80"},
             {"with spaces, ünïcode and 中文", "with spaces, ünïcode and 中文"},
             {"", ""},
         }) {
        // A copy, because mendName edits in place and the case is const.
        std::string name = c.name;
        mendName(name);
        EXPECT_EQ(name, c.drawn) << c.drawn;
    }
}
