/*
 * Checks that a log message ends up as one line: first the escaping function alone, then whole
 * records caught by a recording log, and last a message sent with no recording log in place, which
 * has no expectation to compare.
 */
#include "Platform/Log/Log.h"
#include "Support/RecordingLog.h"

#include <gtest/gtest.h>

using namespace rumo::sys;

TEST(Log, TextBecomesOneLine) {
    struct Case {
        std::string text;
        std::string line;
    };
    // Line feed, carriage return and tab get letter escapes, the other ASCII controls two hex
    // digits and the Unicode ones four, so \r\n gives two escapes. The nul case passes its length,
    // 19, because a plain literal would end at the zero byte.
    for (const Case& c : std::vector<Case>{
             {"plain text, ünïcode and 中文", "plain text, ünïcode and 中文"},
             {"one\ntwo\r\nthree\rfour", "one\\ntwo\\r\\nthree\\rfour"},
             {"tab\there", "tab\\there"},
             {std::string("nul\0bell\a esc\x1B del\x7F", 19), "nul\\x00bell\\x07 esc\\x1B del\\x7F"},
             {"next\u0085line\u2028separator\u2029paragraph",
              "next\\u0085line\\u2028separator\\u2029paragraph"},
             {"\u202Egpj.exe \u202A\u202B\u202C\u202D \u2066\u2067\u2068\u2069",
              "\\u202Egpj.exe \\u202A\\u202B\\u202C\\u202D \\u2066\\u2067\\u2068\\u2069"},
             // Their neighbours stay as they are: dashes, quotes, the marks, and a cut sequence.
             {"\u2029\u2010\u201C\u2065\u206A\u200E\u200F\u061C\xE2\x80",
              "\\u2029\u2010\u201C\u2065\u206A\u200E\u200F\u061C\xE2\x80"},
             {"\n", "\\n"},
             {"", ""},
         }) {
        EXPECT_EQ(singleLine(c.text), c.line) << c.line;
    }
}

TEST(Log, TheSinkGetsTheCategoryLevelAndASingleLine) {
    // Never handed to the Log objects, so it must exist before the first message.
    rumo::testing::RecordingLog log;
    Log config("config");
    config.error("invalid: unexpected '}'\nconfig: a forged second line");
    Log("lifecycle").info("started");
    auto records = log.records();
    // Stops on a wrong count, since records[0] and records[1] are read below.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (LogRecord{LogLevel::error, "config",
                                     "invalid: unexpected '}'\\nconfig: a forged second line"}));
    EXPECT_EQ(records[1], (LogRecord{LogLevel::info, "lifecycle", "started"}));
}

TEST(Log, WithoutASinkItGoesToSyslogWithoutFailing) {
    // syslog(3) drops what it cannot deliver; this only proves the path runs (and leaks nothing).
    Log("test").debug("Rumo's log test: ignore\nthis");
}
