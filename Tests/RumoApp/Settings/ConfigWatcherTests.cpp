// The file watch in a temporary HOME, driven the ways editors and users change the file. The reload here
// does what the app's does: load with the settings in force as the fallback.
#include "RumoApp/Settings/ConfigStore.h"
#include "RumoApp/Settings/ConfigWatcher.h"
#include "Support/EventLoop.h"
#include "Support/RecordingLog.h"
#include "Support/TemporaryFolder.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace rumo;
using rumo::app::ConfigStore;
using rumo::app::ConfigWatcher;
using rumo::test::eventually;
namespace fs = std::filesystem;

namespace {

class ConfigWatcherTest : public ::testing::Test {
protected:
    ConfigWatcherTest() {
        // Watching comes before loading because the first watch also writes the default file, and
        // a save that lands between the two steps can still lead to a reload.
        watcher.watchConfig();
        current = ConfigStore::load(Config{});
    }

    fs::path file() const { return home.path() / ".config" / "rumo" / "config.json5"; }

    static void put(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string withPalette(const char* palette) {
        return std::string("{\n  palette: '") + palette + "',\n}\n";
    }
    bool reaches(PaletteID palette) {
        // A reload only comes after the watcher's delay, so tests wait for the palette instead of
        // reading it straight after a write.
        return eventually([&] { return current.palette == palette; });
    }

    rumo::testing::TemporaryHome home;
    rumo::testing::RecordingLog log;
    Config current;
    int reloads = 0;
    std::function<void()> duringReload;
    // The watcher is declared last, so it is built after and destroyed before the members its
    // callback uses.
    ConfigWatcher watcher{[this] {
        // The settings in force are their own fallback, so an invalid file leaves them as they
        // are.
        current = ConfigStore::load(current);
        ++reloads;
        if (duringReload) {
            // The hook is emptied before it runs. It writes the file and so causes another reload,
            // which would otherwise run it again without end.
            std::exchange(duringReload, nullptr)();
        }
    }};
};

} // namespace

TEST_F(ConfigWatcherTest, TheFirstWatchWritesTheDefaultFile) {
    EXPECT_TRUE(watcher.watching());
    std::ifstream in(file());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, Config::templateText);
    EXPECT_EQ(current, Config{});
}

TEST_F(ConfigWatcherTest, AWriteInPlaceAppliesAfterTheDelay) {
    QElapsedTimer clock;
    clock.start();
    put(file(), withPalette("warm"));
    ASSERT_TRUE(reaches(PaletteID::warm));
    // The clock starts before the write, so the time measured includes the whole delay. Only a
    // lower bound is checked, as a busy machine may take longer.
    EXPECT_GE(clock.elapsed(), ConfigWatcher::delay.count());

    put(file(), withPalette("graphite")); // the same file again: the watch was set up anew
    EXPECT_TRUE(reaches(PaletteID::graphite));
}

TEST_F(ConfigWatcherTest, ASaveByWriteAndRenameIsSeenAndSoIsTheNextOne) {
    const fs::path temporary = file().parent_path() / ".config.json5.swp";
    put(temporary, withPalette("warm"));
    // The rename puts a different file under the same name. A watch tied to the old file would
    // miss the write in place that follows, which is why a second save is tested.
    fs::rename(temporary, file());
    ASSERT_TRUE(reaches(PaletteID::warm));

    put(file(), withPalette("graphite")); // in place, into the file that was renamed there
    EXPECT_TRUE(reaches(PaletteID::graphite));
}

TEST_F(ConfigWatcherTest, ADeletedFileBringsTheDefaultsAndANewDefaultFile) {
    put(file(), withPalette("warm"));
    ASSERT_TRUE(reaches(PaletteID::warm));
    fs::remove(file());
    // Sea is the default palette, so reaching it from warm shows that the reload took the missing
    // file as the defaults and did not keep the previous settings.
    ASSERT_TRUE(reaches(PaletteID::sea));
    EXPECT_EQ(current, Config{});
    EXPECT_TRUE(eventually([&] { return fs::is_regular_file(file()); }));
    EXPECT_EQ(fs::file_size(file()), Config::templateText.size());
    EXPECT_TRUE(log.records().empty()) << "a missing file is no fault";

    put(file(), withPalette("graphite")); // and the new file is watched
    EXPECT_TRUE(reaches(PaletteID::graphite));
}

TEST_F(ConfigWatcherTest, AnInvalidSaveKeepsThePreviousSettingsAndTheFixApplies) {
    put(file(), withPalette("warm"));
    ASSERT_TRUE(reaches(PaletteID::warm));
    // The palette is warm before and after the invalid save, so waiting for it would succeed at
    // once. The reload count shows that the bad file was really read.
    const int before = reloads;
    put(file(), "{\n  palette: 'graphite'\n  interval: 2,\n}\n");
    ASSERT_TRUE(eventually([&] { return reloads > before; }));
    EXPECT_EQ(current.palette, PaletteID::warm);
    EXPECT_TRUE(log.contains("config", ConfigStore::invalidMessage));
    EXPECT_TRUE(log.contains("config", "line 3")) << "and where";

    put(file(), "{\n  palette: 'graphite',\n  interval: 2,\n}\n");
    ASSERT_TRUE(reaches(PaletteID::graphite));
    EXPECT_EQ(current.interval, 2);
}

TEST_F(ConfigWatcherTest, AFifoInItsPlaceReadsAsTheDefaultsWithoutHanging) {
    put(file(), withPalette("warm"));
    ASSERT_TRUE(reaches(PaletteID::warm));
    fs::remove(file());
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); // nobody writes to it: a blocking read would never end
    ASSERT_TRUE(eventually([&] { return log.contains("config", "not a regular file"); }));
    EXPECT_TRUE(reaches(PaletteID::sea));
    EXPECT_EQ(fs::status(file()).type(), fs::file_type::fifo) << "left in place, not replaced";

    // The FIFO has to go before the next write, since opening it for writing would block until
    // somebody reads from it.
    fs::remove(file());
    put(file(), withPalette("graphite"));
    EXPECT_TRUE(reaches(PaletteID::graphite));
}

TEST_F(ConfigWatcherTest, ALinkInItsPlaceIsFollowedAndSoAreEditsOfItsTarget) {
    const fs::path real = home.path() / "dotfiles" / "rumo.json5";
    fs::create_directories(real.parent_path());
    put(real, withPalette("warm"));
    // As ln -sf does it: a new link renamed over the file.
    const fs::path link = file().parent_path() / "link.tmp";
    fs::create_symlink(real, link);
    // Renaming acts on the link itself and not on its target, so the name changes from file to
    // link in one step.
    fs::rename(link, file());
    ASSERT_TRUE(reaches(PaletteID::warm));

    // This write touches neither the link nor its folder, so it is only noticed if the link's
    // target is watched as well.
    put(real, withPalette("graphite"));
    EXPECT_TRUE(reaches(PaletteID::graphite));

    // A link that leads nowhere: the defaults, and nothing written through it.
    fs::remove(real);
    EXPECT_TRUE(reaches(PaletteID::sea));
    // That something does not happen can only be checked by giving it time, so the watcher gets a
    // while to write the default file through the link before the checks.
    rumo::test::runFor(300);
    EXPECT_FALSE(fs::exists(real));
    EXPECT_TRUE(fs::is_symlink(file()));
}

TEST_F(ConfigWatcherTest, ASaveDuringTheReadIsNotLost) {
    // The first reload's read is followed at once by another save, as if it landed while reading.
    duringReload = [&] { put(file(), withPalette("graphite")); };
    put(file(), withPalette("warm"));
    EXPECT_TRUE(reaches(PaletteID::graphite));
}

// Settings kept in a dotfiles folder and linked in, whose target goes away and comes back: while it is gone
// nothing at the path can be watched or written, and no notice comes of its return.
TEST_F(ConfigWatcherTest, AWatchLostWhileTheSettingsAreAwayComesBackWithThem) {
    struct Case {
        const char* name;
        bool linkedFolder; // else the file alone is a link
        std::function<void(const fs::path&away, const fs::path&target)> goAway, comeBack;
    };
    const Case cases[] = {
        // A folder moved sends no notice of its own; the watch follows it and learns of the loss from an
        // edit made there, as a tool does that updates a copy and swaps it back.
        {"the folder moved away and back", true,
         [](auto& away, auto& target) {
             fs::rename(target, away);
             put(away / "config.json5", withPalette("warm"));
         },
         [](auto& away, auto& target) { fs::rename(away, target); }},
        {"the folder deleted and made again", true, [](auto&, auto& target) { fs::remove_all(target); },
         [](auto&, auto& target) {
             fs::create_directories(target);
             put(target / "config.json5", withPalette("warm"));
         }},
        {"the file deleted and written again", false, [](auto&, auto& target) { fs::remove(target); },
         [](auto&, auto& target) { put(target, withPalette("warm")); }},
    };
    const fs::path dotfiles = home.path() / "dotfiles";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dotfiles);
        fs::remove_all(file().parent_path());
        fs::create_directories(dotfiles / "rumo");
        const fs::path target = c.linkedFolder ? dotfiles / "rumo" : dotfiles / "rumo.json5";
        put(c.linkedFolder ? target / "config.json5" : target, withPalette("warm"));
        if (c.linkedFolder) {
            fs::create_symlink(target, file().parent_path());
        } else {
            fs::create_directories(file().parent_path());
            fs::create_symlink(target, file());
        }
        watcher.watchConfig();
        current = ConfigStore::load(Config{});
        ASSERT_EQ(current.palette, PaletteID::warm);
        ASSERT_TRUE(watcher.watching());

        c.goAway(dotfiles / "away", target);
        ASSERT_TRUE(reaches(PaletteID::sea)) << "the loss was seen";
        EXPECT_FALSE(watcher.watching());
        c.comeBack(dotfiles / "away", target);
        EXPECT_TRUE(reaches(PaletteID::warm)) << "and what came back was read";
        EXPECT_TRUE(watcher.watching());

        put(file(), withPalette("graphite"));
        EXPECT_TRUE(eventually([&] { return current.palette == PaletteID::graphite; }, 2000));
        const int settled = reloads;
        rumo::test::runFor(800);
        EXPECT_EQ(reloads, settled) << "the retries stopped";
    }
}

TEST(ConfigWatcherWithoutAFolder, WatchesTheFolderAboveAndTriesAgainUntilTheFolderCanBeMade) {
    rumo::testing::TemporaryHome home;
    std::ofstream(home.path() / ".config") << "a file where the folder should be";
    int reloads = 0;
    ConfigWatcher watcher([&] { ++reloads; });
    watcher.watchConfig();
    EXPECT_FALSE(watcher.watching());
    rumo::test::runFor(500);
    EXPECT_EQ(reloads, 0) << "nothing to read yet";

    fs::remove(home.path() / ".config");
    EXPECT_TRUE(eventually([&] { return watcher.watching(); }, 2000));
    EXPECT_TRUE(fs::exists(home.path() / ".config" / "rumo" / "config.json5"));
    EXPECT_EQ(reloads, 1) << "the new file read once";
}
