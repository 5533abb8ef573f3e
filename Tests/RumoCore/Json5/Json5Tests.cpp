/*
 * Runs the JSON5 parser over tables of small texts and checks both outcomes. Accepted texts are
 * compared with a ready-made nlohmann value, while faulty texts must throw a Json5Error whose line
 * and column match the table. The special numbers and the nesting limit have tests of their own,
 * because neither suits a plain equality table. The tests share no state, so they can run in any
 * order.
 */
#include "RumoCore/Json5/Json5.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using nlohmann::json;
using rumo::Json5;
using rumo::Json5Error;

namespace {

json parse(std::string_view text) {
    return Json5::parse(text);
}

} // namespace

// The comparison is nlohmann's, which treats an integer and a floating-point number of the same
// value as equal, so this table does not tell 5 from 5.0.
TEST(Json5, ReadsTheExtensionsOverJson) {
    struct Case {
        std::string text;
        json want;
    };
    // Some rows fix a choice between several possible readings. A repeated key keeps its first
    // value, so {a: 1, a: 2} gives 1. An integer past UINT64_MAX becomes a double, and the
    // hexadecimal number of 18 F digits (2^72 - 1) rounds to 2^72. The expected NUL is appended as
    // a one-character string because a literal converted to std::string would end there.
    std::vector<Case> cases{
        {"{a: 1, $b_2: 'x', \"c\": \"y\",}", {{"a", 1}, {"$b_2", "x"}, {"c", "y"}}},
        {"// leading\n{ /* inside */ a: [1, 2,], // after\n}\n// closing", {{"a", {1, 2}}}},
        {"/* a\nblock */ [1 /* between */, 2]", {1, 2}},
        {"\xEF\xBB\xBF{a: true}", {{"a", true}}},
        {"[0x1F, 0XaB, -0x10, +5, +0.5, .5, 5., -.25, 1e3, 2E-2, 1.5e+1]",
         {31, 171, -16, 5, 0.5, 0.5, 5.0, -0.25, 1000.0, 0.02, 15.0}},
        {"['it\\'s', \"say \\\"hi\\\"\", 'mixed \"quotes\"', \"single ' inside\"]",
         {"it's", "say \"hi\"", "mixed \"quotes\"", "single ' inside"}},
        {"'\\b\\f\\n\\r\\t\\v\\0\\x41\\u00e9\\uD83D\\uDE00\\/\\q'",
         std::string("\b\f\n\r\t\v") + std::string(1, '\0') + "A\xC3\xA9\xF0\x9F\x98\x80/q"},
        {"'line \\\ncontinued \\\r\ntwice'", "line continued twice"},
        {"{\xC3\xA9t\xC3\xA9: 1, \\u0061b: 2, true: 3, null: 4, NaN: 5}",
         {{"\xC3\xA9t\xC3\xA9", 1}, {"ab", 2}, {"true", 3}, {"null", 4}, {"NaN", 5}}},
        {"\t\v\f\xC2\xA0\xE2\x80\xA8[null]\xE3\x80\x80 ", {nullptr}},
        {"{a: 1, a: 2, b: {c: 3, c: 4}}", {{"a", 1}, {"b", {{"c", 3}}}}},
        {"[9223372036854775807, -9223372036854775808, 18446744073709551615, 18446744073709551616]",
         {INT64_MAX, INT64_MIN, UINT64_MAX, 18446744073709551616.0}},
        {"[1e400, -1e400, 1e-400, 0xFFFFFFFFFFFFFFFFFF]",
         {INFINITY, -INFINITY, 0.0, 4722366482869645213696.0}},
        {"\"tab\there\"", "tab\there"},
        {"[]", json::array()},
        {"{}", json::object()},
    };
    for (const Case& c : cases) {
        // Catching inside the loop turns a refused text into one recorded failure, and the
        // remaining cases still run.
        try {
            EXPECT_EQ(parse(c.text), c.want) << c.text;
        } catch (const Json5Error& e) {
            ADD_FAILURE() << c.text << ": " << e.what();
        }
    }
}

// NaN is unequal to itself and -0.0 equals 0.0, so an equality check could prove neither; isnan
// and signbit look at the number itself.
TEST(Json5, InfinityAndNaNAreNumbers) {
    json j = parse("[Infinity, -Infinity, +Infinity, NaN, -NaN]");
    EXPECT_EQ(j[0].get<double>(), INFINITY);
    EXPECT_EQ(j[1].get<double>(), -INFINITY);
    EXPECT_EQ(j[2].get<double>(), INFINITY);
    EXPECT_TRUE(std::isnan(j[3].get<double>()));
    EXPECT_TRUE(std::isnan(j[4].get<double>()));
    EXPECT_TRUE(std::signbit(parse("-0").get<double>())) << "minus zero keeps its sign";
}

TEST(Json5, ReportsWhereTheTextGoesWrong) {
    struct Case {
        std::string text;
        std::size_t line, column;
    };
    std::vector<Case> cases{
        {"", 1, 1},
        {"   ", 1, 4},
        {"{\n  a: 1\n  b: 2\n}", 3, 3},   // a missing comma
        {"{\n  palette: sea,\n}", 2, 12}, // an unquoted text value
        {"{a: 1,, }", 1, 7},              // two commas
        {"[1,,2]", 1, 4},
        {"[,]", 1, 2},
        {"{a 1}", 1, 4},
        {"{'a': 1", 1, 8},      // no closing brace
        {"{\"é\": 'x} ", 1, 7}, // an unterminated string; columns count characters
        {"'two\nlines'", 1, 5},
        {"/* never closed", 1, 1},
        {"{} {}", 1, 4},
        {"[01]", 1, 2},
        {"[1x]", 1, 3},
        {"[0x]", 1, 4},
        {"[1e]", 1, 4},
        {"[.]", 1, 2},
        {"[+]", 1, 2},
        {"[Infinit]", 1, 2},
        {"[undefined]", 1, 2},
        {"[True]", 1, 2},
        {"'\\1'", 1, 2},
        {"'\\01'", 1, 2},
        {"'\\x4'", 1, 2},
        {"'\\u12'", 1, 6},
        {"'\\uD800'", 1, 2},
        {"'\\uDC00x'", 1, 2},
        {"'\\uD800\\u0041'", 1, 2},
        {"{1a: 2}", 1, 2},
        {"{\\u0031: 2}", 1, 2},
        {"{a-b: 2}", 1, 3},
        {"\r\n\r\n  \xFF", 3, 3}, // invalid UTF-8
        {"'\xED\xA0\x80'", 1, 2}, // an encoded surrogate
        {"'\xC0\xAF'", 1, 2},     // an overlong form
        {"\r[\r1 2]", 3, 3},
        {"\xEF\xBB\xBF{a 1}", 1, 4}, // the byte-order mark takes no column
    };
    for (const Case& c : cases) {
        try {
            json j = parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text << " as " << j.dump();
        } catch (const Json5Error& e) {
            // Comparing line and column as a pair shows both in one failure message.
            EXPECT_EQ(std::pair(e.line(), e.column()), std::pair(c.line, c.column))
                << c.text << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(e.line())), std::string::npos);
        }
    }
}

// The limit is inclusive: maxDepth brackets parse and one more throws.
TEST(Json5, RefusesNestingPastTheLimitWithoutExhaustingTheStack) {
    auto nested = [](std::size_t depth, char open, char close) {
        return std::string(depth, open) + std::string(depth, close);
    };
    EXPECT_NO_THROW(parse(nested(Json5::maxDepth, '[', ']')));
    EXPECT_THROW(parse(nested(Json5::maxDepth + 1, '[', ']')), Json5Error);

    // Objects and arrays draw on the same depth count. maxDepth nested objects still parse, but a
    // single array around them makes the text one level too deep.
    std::string objects;
    for (int i = 0; i < Json5::maxDepth; ++i) {
        objects += "{a:";
    }
    objects += "1" + std::string(Json5::maxDepth, '}');
    EXPECT_NO_THROW(parse(objects));
    EXPECT_THROW(parse("[" + objects + "]"), Json5Error);

    // Far past the limit: refused at once, not after a million frames.
    EXPECT_THROW(parse(std::string(1'000'000, '[')), Json5Error);
}
