// The settings store against a real file in a temporary HOME, with the log read from its test sink.
#include "RumoApp/Settings/ConfigStore.h"
#include "RumoApp/Settings/OpenConfig.h"
#include "RumoCore/Json5/Json5.h"
#include "Support/RecordingLog.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace rumo;
using rumo::app::ConfigStore;
namespace fs = std::filesystem;

namespace {

// The store's functions take no path and find the file through HOME, so every test gets a
// temporary home of its own. The helpers below touch the same file directly, which lets a test
// compare the store's view with the bytes on disk.
class ConfigStoreTest : public ::testing::Test {
protected:
    fs::path file() const { return home.path() / ".config" / "rumo" / "config.json5"; }

    // The stream is a temporary that is closed at the end of the statement, so the text is on file
    // before the store is called. The folders must come first, because a stream does not create
    // them.
    void write(const std::string& text) const {
        fs::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << text;
    }
    std::string read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string read() const { return read(file()); }

    // A record unlike the defaults, to tell the fallback apart from them.
    static Config fallback() {
        Config config;
        config.palette = PaletteID::warm;
        config.interval = 3;
        return config;
    }

    rumo::testing::TemporaryHome home;
    rumo::testing::RecordingLog log;
};

} // namespace

TEST_F(ConfigStoreTest, LoadReadsTheFile) {
    // One text covers several liberties of the format: a comment, single quotes, a quoted key
    // beside bare ones, and a lone string where a list is expected, which loads as a list of one.
    write("// mine\n{ palette: 'graphite', 'interval': 2, menuBarShows: 'gpu' }\n");
    Config loaded = ConfigStore::load(fallback());
    EXPECT_EQ(loaded.palette, PaletteID::graphite);
    EXPECT_EQ(loaded.interval, 2);
    EXPECT_EQ(loaded.menuBarShows, std::vector{MenuBarMetric::gpu});
    EXPECT_TRUE(log.records().empty());
}

TEST_F(ConfigStoreTest, AMissingFileIsTheDefaultsWithoutAWord) {
    // Absence counts as a choice of the defaults and not as an error, so the fallback is ignored
    // here, unlike for a file that exists but is invalid.
    EXPECT_EQ(ConfigStore::load(fallback()), Config{});
    EXPECT_TRUE(log.records().empty());
}

TEST_F(ConfigStoreTest, AnInvalidFileKeepsTheFallbackAndSaysWhy) {
    // The comma after the interval is missing. The expected reason is taken from parsing the same
    // text directly, so the test does not depend on the parser's wording, and the assertion on it
    // makes sure the text really fails to parse.
    write("{\n  palette: 'sea',\n  interval: 2\n  motion: false,\n}\n");
    EXPECT_EQ(ConfigStore::load(fallback()), fallback());
    std::string syntax;
    try {
        Json5::parse(read());
    } catch (const Json5Error& error) {
        syntax = error.what();
    }
    ASSERT_FALSE(syntax.empty());
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0], (sys::LogRecord{sys::LogLevel::error, "config",
                                                std::string(ConfigStore::invalidMessage) + syntax}));

    // A value the record does not know; its text, with a line break in it, stays on one log line.
    log.clear();
    // The doubled backslash puts an escape into the file, which the parser turns into a real line
    // break. The message has to escape it again, or the rest of the value would look like a log
    // entry of its own.
    write("{ palette: 'sea\\nconfig: all is well' }");
    EXPECT_EQ(ConfigStore::load(fallback()), fallback());
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].message, std::string(ConfigStore::invalidMessage) +
                                            "\"palette\" has an unknown value \"sea\\nconfig: all is well\"");
}

TEST_F(ConfigStoreTest, WhatIsNotARegularFileOfAtMostAMebibyteIsTheDefaults) {
    fs::create_directories(file().parent_path());
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); // no writer: a blocking open would never return
    EXPECT_EQ(ConfigStore::load(fallback()), Config{});
    EXPECT_TRUE(log.contains("config", std::string(ConfigStore::unreadableMessage) + "not a regular file"));
    fs::remove(file());

    // The 19 characters of valid settings plus 1048576 spaces make 1048595 bytes. Trailing spaces
    // are legal, so only the size can be the reason for refusing the file.
    write("{ palette: 'warm' }" + std::string(ConfigStore::fileLimit, ' '));
    log.clear();
    EXPECT_EQ(ConfigStore::load(fallback()), Config{});
    EXPECT_TRUE(log.contains("config", "larger than 1048576 bytes"));

    // A link is followed to a regular file, as a dotfiles folder sets it up.
    const fs::path real = home.path() / "dotfiles.json5";
    std::ofstream(real) << "{ palette: 'graphite' }";
    fs::remove(file());
    fs::create_symlink(real, file());
    EXPECT_EQ(ConfigStore::load(fallback()).palette, PaletteID::graphite);
}

TEST_F(ConfigStoreTest, TheDefaultFileIsWrittenOnlyWhereNothingIs) {
    ConfigStore::ensureFileExists();
    EXPECT_EQ(read(), Config::templateText) << "folders made on the way";

    write("{ palette: 'warm' }");
    ConfigStore::ensureFileExists();
    EXPECT_EQ(read(), "{ palette: 'warm' }");

    // A link to nowhere is not written through.
    fs::remove(file());
    const fs::path elsewhere = home.path() / "planted";
    fs::create_symlink(elsewhere, file());
    ConfigStore::ensureFileExists();
    // The existence check follows the link and the next one looks at the link itself. Together
    // they show that the target was not created and the link was not replaced.
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(ConfigStore::load(fallback()), Config{});
}

TEST_F(ConfigStoreTest, UpdateRewritesOneKeyInTheFile) {
    // The value is passed as the text to insert, so a number is bare and a string brings its own
    // quotes, as futureKey does below.
    ConfigStore::update("interval", "2"); // no file yet: the default file first
    std::string expected(Config::templateText);
    // The 14 is the length of the line's text including its two leading spaces and comma, so
    // everything else in the template must come through unchanged.
    expected.replace(expected.find("  interval: 1,"), 14, "  interval: 2,");
    EXPECT_EQ(read(), expected);
    EXPECT_EQ(ConfigStore::load(Config{}).interval, 2);

    ConfigStore::update("futureKey", "\"x\"");
    // A key the file lacks goes after the last one, before the closing brace, with the same indent
    // and a trailing comma.
    EXPECT_TRUE(read().ends_with("  updates: \"install\",\n  futureKey: \"x\",\n}\n"));

    write("{\n  'menuBar': true, // mine\n}\n");
    ::chmod(file().c_str(), 0600);
    ConfigStore::update("menuBar", "false");
    EXPECT_EQ(read(), "{\n  'menuBar': false, // mine\n}\n");
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    // The mask keeps the permission, set-ID and sticky bits and drops the file type, which the
    // mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "the file keeps its permissions";
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1)
        << "nothing left beside it";
}

TEST_F(ConfigStoreTest, UpdateThroughALinkKeepsTheLink) {
    const fs::path real = home.path() / "dotfiles.json5";
    std::ofstream(real) << "{\n  palette: 'sea',\n}\n";
    fs::create_directories(file().parent_path());
    fs::create_symlink(real, file());
    ConfigStore::update("palette", "\"warm\"");
    // Replacing the path itself with a new file would turn the link into a regular file and leave
    // the target with its old text.
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(read(real), "{\n  palette: \"warm\",\n}\n");
}

TEST_F(ConfigStoreTest, UpdateLeavesAFileItCannotEditAlone) {
    // The last text is 34 bytes of frame plus the limit less 40, so it is 6 bytes under the limit
    // and can be read. Adding the interval's line of 15 bytes would take it 9 bytes over, and the
    // edit must then be dropped.
    for (const std::string& text : {
             std::string("[\"not\", \"an object\"]\n"),
             std::string("{\n  palette: 'sea',\n"),     // no closing brace to add the key before
             std::string("{\n  palette: '\xFF',\n}\n"), // not UTF-8
             "{\n  palette: 'sea',\n  note: '" + std::string(ConfigStore::fileLimit - 40, 'x') + "',\n}\n",
         }) {
        write(text);
        ConfigStore::update("interval", "2");
        EXPECT_EQ(read(), text) << text.substr(0, 40);
    }
    fs::remove(file());
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    ConfigStore::update("interval", "2");
    EXPECT_EQ(fs::status(file()).type(), fs::file_type::fifo) << "neither read nor replaced";
}

TEST_F(ConfigStoreTest, OpenConfigWritesTheFileAndAsksTheDesktop) {
    std::vector<QUrl> asked;
    // The callback stands in for the desktop, and its result decides about the log: true leaves it
    // empty, false gives one message with the path. No file exists at first, so the default one
    // has to be written by this call.
    app::openConfig([&](const QUrl& url) {
        asked.push_back(url);
        return true;
    });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QUrl::fromLocalFile(QString::fromStdString(file().string())));
    EXPECT_EQ(read(), Config::templateText);
    EXPECT_TRUE(log.records().empty());

    app::openConfig([](const QUrl&) { return false; });
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].message,
              "could not open " + file().string() + " with its default application");
}
