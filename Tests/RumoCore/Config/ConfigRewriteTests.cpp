/*
 * Tests rewriteKey, which sets one top-level key in JSON5 text and leaves the text around it as it
 * was. A table of small texts goes through one loop that compares the exact output, then parses
 * the text before and after, so an edit is judged both as bytes and as data. A second test edits
 * Config::templateText and reads two of the results back with Config::decode, which ties the
 * editor to the reader. The last test holds the texts for which the result is std::nullopt instead
 * of a guess.
 */
#include "RumoCore/Config/Config.h"
#include "RumoCore/Config/ConfigRewrite.h"
#include "RumoCore/Json5/Json5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rumo::Config;
using rumo::Json5;
using rumo::rewriteKey;

namespace {

// One edit to try. The value is JSON5 source that is pasted in as it stands, so a string in it
// brings its own quotes.
struct Case {
    std::string name;
    std::string text;
    std::string key;
    std::string value;
    std::vector<std::string> comments; // every comment of the text, which the edit must keep
    std::string expected;              // the whole result, where the exact form matters
};

// The object with one key taken out, in a form that compares.
std::string without(nlohmann::json object, const std::string& key) {
    // The object is a copy, so the caller's document keeps its key. Erasing a key that is not
    // there does nothing, which the cases with a missing key need: their text before the edit has
    // none. nlohmann::json keeps keys sorted, so the dumps do not depend on the order in the text.
    object.erase(key);
    return object.dump();
}

const std::vector<Case> cases{
    {"a single-quoted key",
     "{\n  // how often\n  'interval': 1,\n  palette: 'sea',\n}\n",
     "interval",
     "2",
     {"// how often"},
     "{\n  // how often\n  'interval': 2,\n  palette: 'sea',\n}\n"},
    {"a double-quoted key keeps its quotes",
     "{\n  \"interval\":1,\n}\n",
     "interval",
     "2",
     {},
     "{\n  \"interval\": 2,\n}\n"},
    {"an escaped key", "{\n  \\u0069nterval: 1,\n}\n", "interval", "2", {}, "{\n  \\u0069nterval: 2,\n}\n"},
    {"the key first appears in a block comment",
     "{\n/*\n  interval: 5,\n*/\n  interval: 1,\n}\n",
     "interval",
     "2",
     {"/*\n  interval: 5,\n*/"},
     "{\n/*\n  interval: 5,\n*/\n  interval: 2,\n}\n"},
    {"the key first appears inside a string",
     "{\n  note: \"one \\\n  interval: 5, two\",\n  interval: 1,\n}\n",
     "interval",
     "2",
     {},
     "{\n  note: \"one \\\n  interval: 5, two\",\n  interval: 2,\n}\n"},
    {"the key first appears in a nested object",
     "{\n  extra: {\n    interval: 5,\n  },\n  interval: 1,\n}\n",
     "interval",
     "2",
     {},
     "{\n  extra: {\n    interval: 5,\n  },\n  interval: 2,\n}\n"},
    {"duplicate keys: the one the reader keeps",
     "{ interval: 1, interval: 3 }",
     "interval",
     "2",
     {},
     "{ interval: 2, interval: 3 }"},
    {"a comment after a value without a comma",
     "{\n  palette: 'sea',\n  interval: 1 // seconds\n}\n",
     "interval",
     "2",
     {"// seconds"},
     "{\n  palette: 'sea',\n  interval: 2 // seconds\n}\n"},
    {"a comment between the colon and the value",
     "{\n  interval: /* seconds */ 1,\n}\n",
     "interval",
     "2",
     {"/* seconds */"},
     "{\n  interval: /* seconds */ 2,\n}\n"},
    {"a list on its line is replaced whole",
     "{\n  modules: [\"cpu\", \"memory\"], // order\n}\n",
     "modules",
     "[\"memory\", \"cpu\"]",
     {"// order"},
     "{\n  modules: [\"memory\", \"cpu\"], // order\n}\n"},
    {"a list spread over lines keeps its comments after the new value",
     "{\n  modules: [\n    \"cpu\", // first\n    /* then */ \"memory\",\n  ],\n  palette: 'sea',\n}\n",
     "modules",
     "[\"cpu\"]",
     {"// first", "/* then */"},
     "{\n  modules: [\"cpu\"] // first\n  /* then */,\n  palette: 'sea',\n}\n"},
    {"a missing key goes before the last brace",
     "{\n  palette: 'sea',\n}\n// end\n",
     "interval",
     "2",
     {"// end"},
     "{\n  palette: 'sea',\n  interval: 2,\n}\n// end\n"},
    {"a missing key after an entry without its comma",
     "{\n  palette: 'sea' // colours\n}\n",
     "interval",
     "2",
     {"// colours"},
     "{\n  palette: 'sea', // colours\n  interval: 2,\n}\n"},
    {"a missing key in an object on one line",
     "{palette: 'sea'}",
     "interval",
     "2",
     {},
     "{palette: 'sea',\n  interval: 2,\n}"},
    {"a missing key in an empty object", "{}", "menuBar", "false", {}, "{\n  menuBar: false,\n}"},
    {"a closing brace in a comment after the object is not the last one",
     "{\n  palette: 'sea',\n}\n/* } */\n",
     "interval",
     "2",
     {"/* } */"},
     "{\n  palette: 'sea',\n  interval: 2,\n}\n/* } */\n"},
};

} // namespace

TEST(ConfigRewrite, EditsTheKeyTheReaderReadsAndKeepsEveryComment) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = rewriteKey(c.text, c.key, c.value);
        // The optional is dereferenced below, so an empty one has to end the test here.
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.expected);
        for (const std::string& comment : c.comments) {
            EXPECT_NE(result->find(comment), std::string::npos) << comment;
        }
        // Parsing both texts shows that the reader agrees with the edit, which matching bytes
        // alone would not prove.
        nlohmann::json before = Json5::parse(c.text);
        nlohmann::json after = Json5::parse(*result);
        // Both sides are parsed values, so quotes and blanks do not count. at() throws if the edit
        // failed to put the key at the top level.
        EXPECT_EQ(after.at(c.key), Json5::parse(c.value));
        EXPECT_EQ(without(after, c.key), without(before, c.key)) << "no other key changes";
    }
}

TEST(ConfigRewrite, TheDefaultFileChangesOnlyInTheEditedLine) {
    const std::string text(Config::templateText);
    auto interval = rewriteKey(text, "interval", "2");
    ASSERT_TRUE(interval);
    std::string expected = text;
    // "  interval: 1," is 14 characters long, two blanks and the comma included. If the template's
    // default changes, find gives npos and replace throws.
    expected.replace(expected.find("  interval: 1,"), 14, "  interval: 2,");
    EXPECT_EQ(*interval, expected) << "the comment above and every other line stay";
    EXPECT_EQ(Config::decode(*interval).interval, 2);

    // The colon must follow the key: menuBar is not a prefix match for menuBarShows.
    auto menuBar = rewriteKey(text, "menuBar", "false");
    ASSERT_TRUE(menuBar);
    EXPECT_NE(menuBar->find("  menuBar: false,\n"), std::string::npos);
    // This key starts with the same seven letters, so a match without the colon could have changed
    // this line instead.
    EXPECT_NE(menuBar->find("  menuBarShows: [\"cpu\"],\n"), std::string::npos);
    Config edited = Config::decode(*menuBar);
    EXPECT_FALSE(edited.menuBar);
    EXPECT_EQ(edited.menuBarShows, Config{}.menuBarShows);

    auto modules = rewriteKey(text, "modules", R"(["memory", "cpu"])");
    ASSERT_TRUE(modules);
    expected = text;
    // The default list is 41 characters from bracket to bracket. The comma behind it is outside
    // that range and stays.
    expected.replace(expected.find(R"(["cpu", "memory", "network", "processes"])"), 41,
                     R"(["memory", "cpu"])");
    EXPECT_EQ(*modules, expected) << "the list is replaced whole, brackets included";

    auto added = rewriteKey(text, "futureKey", "true");
    ASSERT_TRUE(added);
    // The template ends in "}" and a line break. Cutting those two characters leaves the text at
    // the start of a line, where the new entry goes before the brace is put back. The key is
    // unknown to Config, so the editor works from the text and not from a list of names.
    EXPECT_EQ(*added, text.substr(0, text.size() - 2) + "  futureKey: true,\n}\n");
}

// Several of these texts do contain "interval: 1", but behind a fault. Past an open string, an
// open comment or a bad bracket there is no telling whether those letters are a key, so the answer
// is std::nullopt.
TEST(ConfigRewrite, ATextItCannotFollowIsLeftAlone) {
    for (const char* text : {
             "",                                            // nothing at all
             "[1, 2]",                                      // no object at the top
             "{\n  palette: 'sea',\n",                      // no closing brace to add before
             "{\n  palette: 'sea,\n  interval: 1,\n}",      // a string that does not end
             "{\n  /* never closed\n  interval: 1,\n}",     // a comment that does not end
             "{\n  palette 'sea',\n  interval: 1,\n}",      // no colon before the key
             "{\n  modules: [\"cpu\"},\n  interval: 1,\n}", // brackets that do not pair
         }) {
        EXPECT_EQ(rewriteKey(text, "interval", "2"), std::nullopt) << text;
    }
    // A fault after the key does not stand in the way of editing it.
    EXPECT_EQ(rewriteKey("{\n  interval: 1,\n  palette 'sea'\n", "interval", "2"),
              "{\n  interval: 2,\n  palette 'sea'\n");
}
