/*
 * Tests Config from text to value and back: decoding with defaults and limits, the errors for bad
 * input, encoding in file order, and the location of the file. The setter tests follow the other
 * direction, where a change to a Config also returns an Edit, the key and new value text to be
 * written to the file. Further tests cover the figures that the menu bar takes from a Snapshot.
 * The template is compared with a fixture file and with Config{}, so a changed default has to be
 * changed in each of these places.
 */
#include "RumoCore/Config/Config.h"
#include "RumoCore/Json5/Json5.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

using rumo::Config;
using rumo::ConfigError;
using rumo::Language;
using rumo::MenuBarMetric;
using rumo::ModuleID;
using rumo::PaletteID;
using rumo::UpdateMode;

namespace {

using M = ModuleID;
using B = MenuBarMetric;

// The defaults with one key set, decoded as a file would be.
Config withKey(const std::string& key, const std::string& value) {
    // The value is pasted in as source, so text needs its own quotes: "'warm'" is a string, while
    // a bare warm does not parse.
    return Config::decode("{\n  " + key + ": " + value + ",\n}\n");
}

} // namespace

TEST(Config, TemplateIsTheCommentedDefaultFile) {
    std::string_view text = Config::templateText;
    EXPECT_EQ(text.size(), 1640u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 47);
    // The last entry has its comma and the brace stands alone on the last line. The rewrite test
    // that adds a key at the end counts on this ending.
    EXPECT_TRUE(text.ends_with(",\n}\n"));
    // The defaults exist twice, as text here and as member values in Config, and this line holds
    // the two together.
    EXPECT_EQ(Config::decode(text), Config{});

    // Byte for byte the file users have been given, so no comment or blank drifts unnoticed.
    std::ifstream file(RUMO_FIXTURES "/settings/default-config.json5", std::ios::binary);
    // Without the file there is nothing to compare, so the test stops with a plain message instead
    // of a mismatch against empty text.
    ASSERT_TRUE(file);
    std::stringstream given;
    given << file.rdbuf();
    EXPECT_EQ(given.str().size(), 1640u);
    EXPECT_EQ(text, given.str());

    // Every key sits on its own line, two blanks in, whole value and comma on that line.
    nlohmann::ordered_json keys = Config{};
    // The keys come from the encoder, so a key added there but forgotten in the template fails
    // here.
    for (const auto& [key, value] : keys.items()) {
        // The line break in front and the colon behind anchor the match: "menuBar" cannot be
        // satisfied by the menuBarShows line, nor by a mention in the middle of a comment.
        EXPECT_NE(text.find("\n  " + key + ": "), std::string_view::npos) << key;
    }
}

TEST(Config, AbsentKeysKeepTheirDefaults) {
    EXPECT_EQ(Config::decode("{}"), Config{});
    // An unknown key is skipped along with its nested value, so a file with keys this version does
    // not know still loads.
    EXPECT_EQ(Config::decode("// nothing set\n{ unknownKey: [1, {x: 2}], }"), Config{});
    EXPECT_EQ(withKey("interval", "null"), Config{}) << "null reads as absent";
    EXPECT_EQ(withKey("menuBarShows", "null"), Config{});

    // Sets ten keys to something other than their default, mixing quote styles and number forms.
    // The three lists are left out, and modules is checked below to show that its neighbours do
    // not disturb it.
    Config c = Config::decode("{palette: 'warm', language: \"zh\", motion: false, processSort: 'memory', "
                              "floating: true, menuBar: false, resizeEdges: false, updates: 'off', "
                              "interval: 2.5, maxProcesses: 0x10}");
    EXPECT_EQ(c.palette, PaletteID::warm);
    EXPECT_EQ(c.language, Language::zh);
    EXPECT_FALSE(c.motion);
    EXPECT_EQ(c.processSort, rumo::ProcessSort::memory);
    EXPECT_TRUE(c.floating);
    EXPECT_FALSE(c.menuBar);
    EXPECT_FALSE(c.resizeEdges);
    EXPECT_EQ(c.updates, UpdateMode::off);
    EXPECT_EQ(c.interval, 2.5);
    // JSON5 allows hexadecimal, and 0x10 is 16, which lies within the limits and is not clamped.
    EXPECT_EQ(c.maxProcesses, 16);
    EXPECT_EQ(c.modules, Config{}.modules);
}

// Values of the right type but out of range are corrected, not refused. The interval is held to
// 0.5 to 10 and maxProcesses to 3 to 24; NaN falls to the lower end of the interval.
TEST(Config, DecodingNormalises) {
    struct Case {
        std::string key, value;
        // A predicate per case lets one table cover members of different types.
        std::function<bool(const Config&)> holds;
    };
    // maxProcesses takes a whole number however it is written, so 12.0 and 1e1 pass as 12 and 10.
    // The most negative 64-bit integer is still a valid number and clamps to 3.
    std::vector<Case> cases{
        {"interval", "0.1", [](const Config& c) { return c.interval == 0.5; }},
        {"interval", "30", [](const Config& c) { return c.interval == 10; }},
        {"interval", "NaN", [](const Config& c) { return c.interval == 0.5; }},
        {"interval", "Infinity", [](const Config& c) { return c.interval == 10; }},
        {"interval", "-Infinity", [](const Config& c) { return c.interval == 0.5; }},
        {"interval", "3", [](const Config& c) { return c.interval == 3; }},
        {"maxProcesses", "1", [](const Config& c) { return c.maxProcesses == 3; }},
        {"maxProcesses", "100", [](const Config& c) { return c.maxProcesses == 24; }},
        {"maxProcesses", "-9223372036854775808", [](const Config& c) { return c.maxProcesses == 3; }},
        {"maxProcesses", "12.0", [](const Config& c) { return c.maxProcesses == 12; }},
        {"maxProcesses", "1e1", [](const Config& c) { return c.maxProcesses == 10; }},
        {"modules", "['gpu', 'memory', 'memory', 'cpu']",
         [](const Config& c) {
             // gpu is a known name but does not belong in this list, and the second memory is a
             // repeat. What remains keeps the order of the text.
             return c.modules == std::vector{M::memory, M::cpu};
         }},
        {"modules", "[]", [](const Config& c) { return c.modules == std::vector{M::cpu}; }},
        {"modules", "['power']", [](const Config& c) { return c.modules == std::vector{M::cpu}; }},
        {"modules", "['processes', 'network']",
         [](const Config& c) {
             // cpu is only put in when the list would otherwise be empty, so a list without it is
             // kept.
             return c.modules == std::vector{M::processes, M::network};
         }},
        {"hidden", "['power', 'cpu', 'gpu', 'power']",
         [](const Config& c) {
             // The reverse of modules: only gpu and power can be hidden, so cpu is dropped. The
             // result has a fixed order, gpu before power, whatever the text says.
             return c.hidden == std::vector{M::gpu, M::power};
         }},
        {"menuBarShows", "'gpu'", [](const Config& c) { return c.menuBarShows == std::vector{B::gpu}; }},
        {"menuBarShows", "['power', 'upload', 'download', 'cpu']",
         [](const Config& c) {
             // Sorting comes before the cut to three. The first three as written are power, upload
             // and download, yet cpu stays and power is the one that goes.
             return c.menuBarShows == std::vector{B::cpu, B::download, B::upload};
         }},
        {"menuBarShows", "['upload', 'upload']",
         [](const Config& c) { return c.menuBarShows == std::vector{B::upload}; }},
        {"menuBarShows", "[]", [](const Config& c) { return c.menuBarShows == std::vector{B::cpu}; }},
    };
    for (const Case& c : cases) {
        Config decoded = withKey(c.key, c.value);
        EXPECT_TRUE(c.holds(decoded))
            << c.key << ": " << c.value << " gave " << nlohmann::json(decoded).dump();
        // decode has already normalised this value, so a second pass must find nothing left to
        // correct.
        Config again = decoded;
        again.normalize();
        EXPECT_EQ(again, decoded) << "normalising twice changes nothing";
    }
}

TEST(Config, AWrongTypeOrUnknownTextFailsTheWholeDecode) {
    // One bad entry fails the whole list, unlike a known name in the wrong list, which is dropped.
    // Names must match exactly, so 'Sea' and 'auto ' with its blank fail. A lone string is
    // accepted for menuBarShows but not for modules. Infinity clamps for interval but has no whole
    // value for maxProcesses, and 9223372036854775808 is one more than a signed 64-bit integer
    // holds.
    std::vector<std::pair<std::string, std::string>> cases{
        {"menuBarShows", "['gpu', 'disk']"},
        {"menuBarShows", "['nothing']"},
        {"menuBarShows", "'disk'"},
        {"menuBarShows", "5"},
        {"menuBarShows", "[['cpu']]"},
        {"palette", "'rainbow'"},
        {"palette", "'Sea'"},
        {"language", "'auto '"},
        {"processSort", "'name'"},
        {"updates", "'never'"},
        {"modules", "'cpu'"},
        {"modules", "['cpu', 'disk']"},
        {"modules", "[1]"},
        {"hidden", "[null]"},
        {"interval", "'1'"},
        {"interval", "true"},
        {"motion", "1"},
        {"motion", "'true'"},
        {"maxProcesses", "24.5"},
        {"maxProcesses", "Infinity"},
        {"maxProcesses", "NaN"},
        {"maxProcesses", "1e30"},
        {"maxProcesses", "9223372036854775808"},
        {"maxProcesses", "'24'"},
    };
    for (const auto& [key, value] : cases) {
        EXPECT_THROW(withKey(key, value), ConfigError) << key << ": " << value;
    }
    // Text that parses but has no object at the top is a ConfigError; text that does not parse,
    // such as the bare word below or nothing at all, is a Json5Error. Callers that handle bad
    // files have to expect both.
    EXPECT_THROW(Config::decode("[]"), ConfigError);
    EXPECT_THROW(Config::decode("'settings'"), ConfigError);
    EXPECT_THROW(Config::decode("{palette: sea}"), rumo::Json5Error);
    EXPECT_THROW(Config::decode(""), rumo::Json5Error);

    // EXPECT_THROW does not hand over the exception, so the message is read in a handler. That the
    // call throws is already checked by the table above.
    try {
        withKey("palette", "'rainbow'");
    } catch (const ConfigError& e) {
        EXPECT_STREQ(e.what(), "\"palette\" has an unknown value \"rainbow\"");
    }
}

TEST(Config, TheFirstOfDuplicateKeysCounts) {
    // The second value would throw if it were decoded, so this also shows that it is dropped
    // unread. rewriteKey edits the first duplicate too; if the two disagreed, an edit would have
    // no effect on the next load.
    EXPECT_EQ(Config::decode("{palette: 'warm', palette: 'no such palette'}").palette, PaletteID::warm);
}

TEST(Config, EncodesTheThirteenKeysInFileOrder) {
    Config c;
    c.modules = {M::network, M::cpu};
    c.hidden = {M::power};
    c.interval = 2.5;
    c.menuBarShows = {B::cpu, B::power};
    c.updates = UpdateMode::check;
    // ordered_json keeps the order in which the encoder adds keys. Plain nlohmann::json would sort
    // them and hide a wrong order.
    nlohmann::ordered_json encoded = c;
    std::vector<std::string> keys;
    for (const auto& [key, value] : encoded.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"modules", "hidden", "palette", "language", "interval",
                                              "motion", "maxProcesses", "processSort", "floating", "menuBar",
                                              "menuBarShows", "resizeEdges", "updates"}));
    EXPECT_EQ(encoded["modules"], nlohmann::ordered_json({"network", "cpu"}));
    EXPECT_EQ(encoded["language"], "auto");
    // Plain JSON is also valid JSON5, so the dump can be decoded. The lists set above are already
    // in normal form; otherwise decode would change them and the two would differ.
    EXPECT_EQ(Config::decode(encoded.dump()), c);
}

TEST(Config, ShownAddsTheReadingsThatAreNotHidden) {
    Config c;
    // The modules come first in the user's order, then gpu and power unless hidden. With nothing
    // hidden by default, both appear.
    EXPECT_EQ(c.shown(), (std::vector{M::cpu, M::memory, M::network, M::processes, M::gpu, M::power}));
    c.hidden = {M::gpu};
    EXPECT_EQ(c.shown(), (std::vector{M::cpu, M::memory, M::network, M::processes, M::power}));
    c.modules = {M::processes};
    c.hidden = {M::gpu, M::power};
    EXPECT_EQ(c.shown(), std::vector{M::processes});
}

TEST(Config, SetShownKeepsCpuAndTheUsersOrder) {
    Config c;
    c.modules = {M::memory};
    // The list was assigned directly and lacks cpu. Switching on network puts cpu back first, then
    // appends network, so memory keeps its place at the front.
    EXPECT_EQ(c.setShown(M::network, true), (Config::Edit{"modules", R"(["memory", "cpu", "network"])"}));
    EXPECT_EQ(c.modules, (std::vector{M::memory, M::cpu, M::network}));

    Config before = c;
    // The refused change still returns an Edit, holding the list as it was, so a caller can write
    // it without a special case.
    EXPECT_EQ(c.setShown(M::cpu, false), (Config::Edit{"modules", R"(["memory", "cpu", "network"])"}));
    EXPECT_EQ(c, before) << "cpu cannot be switched off";

    EXPECT_EQ(c.setShown(M::memory, false), (Config::Edit{"modules", R"(["cpu", "network"])"}));
    EXPECT_EQ(c.setShown(M::network, true).value, R"(["cpu", "network"])") << "already on";
    EXPECT_EQ(c.setShown(M::processes, true).value, R"(["cpu", "network", "processes"])");

    c.hidden = {M::power};
    // gpu and power are stored by absence: switching one off adds it to hidden, switching it on
    // removes it. gpu is put before power although power was there first.
    EXPECT_EQ(c.setShown(M::gpu, false), (Config::Edit{"hidden", R"(["gpu", "power"])"}));
    EXPECT_EQ(c.setShown(M::power, true), (Config::Edit{"hidden", R"(["gpu"])"}));
    // Unlike modules, this list may be empty, which means that both readings are shown.
    EXPECT_EQ(c.setShown(M::gpu, true), (Config::Edit{"hidden", "[]"}));
    EXPECT_TRUE(c.hidden.empty());
}

TEST(Config, SetMenuBarShowsStaysWithinOneToThree) {
    Config c;
    c.menuBarShows = {B::cpu, B::memory, B::gpu};
    // With three figures present a fourth is refused; it does not push out an older one.
    EXPECT_EQ(c.setMenuBarShows(B::power, true),
              (Config::Edit{"menuBarShows", R"(["cpu", "memory", "gpu"])"}));
    EXPECT_EQ(c.menuBarShows, (std::vector{B::cpu, B::memory, B::gpu}));

    c.menuBarShows = {B::cpu};
    // The last figure stays, so the list cannot become empty.
    EXPECT_EQ(c.setMenuBarShows(B::cpu, false), (Config::Edit{"menuBarShows", R"(["cpu"])"}));
    EXPECT_EQ(c.menuBarShows, std::vector{B::cpu});

    EXPECT_EQ(c.setMenuBarShows(B::upload, true).value, R"(["cpu", "upload"])");
    EXPECT_EQ(c.setMenuBarShows(B::download, true).value, R"(["cpu", "download", "upload"])")
        << "kept in case order";
    // cpu has no special standing here, unlike in modules: it can go as long as another figure
    // remains.
    EXPECT_EQ(c.setMenuBarShows(B::cpu, false).value, R"(["download", "upload"])");
    EXPECT_EQ(c.setMenuBarShows(B::gpu, false).value, R"(["download", "upload"])") << "not there";
}

TEST(Config, MenuBarFiguresReadOnlyTheirOwnModule) {
    rumo::Snapshot s = rumo::Snapshot::sample(4, 4, 3);
    // A reading that is available but negative, as opposed to the network reading below, which has
    // no value at all. The first gives a figure of zero, the second gives none.
    s.power = rumo::Reading<rumo::PowerSample>::of(
        {-3, rumo::Reading<double>::unavailable("x"), rumo::Reading<double>::unavailable("x")});
    s.network = rumo::Reading<rumo::NetworkSample>::unavailable("no interfaces");

    EXPECT_EQ(rumo::moduleOf(B::download), M::network);
    EXPECT_EQ(rumo::moduleOf(B::upload), M::network);
    EXPECT_EQ(rumo::moduleOf(B::power), M::power);
    EXPECT_FALSE(rumo::figure(B::download, s));
    EXPECT_FALSE(rumo::figure(B::upload, s));
    EXPECT_EQ(rumo::figure(B::power, s), (rumo::Format::Quantity{"0.0", "W", "W"})) << "negative reads as 0";
    EXPECT_EQ(rumo::figure(B::cpu, s), rumo::Format::share(s.cpu.valuePtr()->usage()));
    EXPECT_EQ(rumo::figure(B::cpu, s)->unit, "%");

    // The first number is the download rate and the second the upload rate. 12,340,000 bytes
    // shorten to 12.3M, while 150 MB/s has no decimal because the compact form drops it from 99.95
    // up.
    s.network = rumo::Reading<rumo::NetworkSample>::of({12'340'000, 150'000'000});
    EXPECT_EQ(rumo::figure(B::download, s)->shortText(), "12.3M");
    EXPECT_EQ(rumo::figure(B::upload, s)->text(), "150 MB/s");

    // The first number is the total and the second the part in use. A total of 0 must not be
    // divided by; with 8 and 6 below, the share is 0.75 and reads 75.
    s.memory = rumo::Reading<rumo::MemorySample>::of(
        {0, 5, 0, 0, 0, rumo::Reading<rumo::PressureLevel>::unavailable("x")});
    EXPECT_EQ(rumo::figure(B::memory, s)->number, "0") << "no total reads as 0";
    s.memory = rumo::Reading<rumo::MemorySample>::of(
        {8, 6, 0, 0, 0, rumo::Reading<rumo::PressureLevel>::unavailable("x")});
    EXPECT_EQ(rumo::figure(B::memory, s)->number, "75");

    // The missing gpu reading empties only its own figure; cpu still has one.
    s.gpu = rumo::Reading<rumo::GPUSample>::unavailable("no GPU");
    EXPECT_FALSE(rumo::figure(B::gpu, s));
    EXPECT_TRUE(rumo::figure(B::cpu, s));
}

TEST(Config, FileLiesUnderTheHomeDirectory) {
    const char* saved = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    std::string previous = saved ? saved : "";

    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(Config::fileURL(), "/home/someone/.config/rumo/config.json5");

    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    // Built before fileURL is called, since getpwuid may reuse its result on a later call.
    const auto accountFile = std::filesystem::path(account->pw_dir) / ".config/rumo/config.json5";
    ::unsetenv("HOME");
    EXPECT_EQ(Config::fileURL(), accountFile);
    // Neither an empty nor a relative HOME names a folder independent of where the app was started.
    for (const char* home : {"", "relative/home", "./home", "~/home"}) {
        ::setenv("HOME", home, 1);
        // The shell expands a tilde, not the environment, so "~/home" is a relative path like the
        // others and gives way to the account's folder.
        EXPECT_EQ(Config::fileURL(), accountFile) << '"' << home << '"';
    }

    // The environment belongs to the whole process, so later tests would see the change. An unset
    // HOME is unset again, not left empty.
    if (saved) {
        ::setenv("HOME", previous.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}
