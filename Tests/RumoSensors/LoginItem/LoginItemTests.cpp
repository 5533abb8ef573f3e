/*
 * Covers starting at login through desktop entry files: first the quoting and parsing of their
 * Exec values, then LoginItem against a throwaway home and system configuration folder. The state
 * is read from the files on each call, with the user's entry ahead of the system's. Turning the
 * item on or off changes only the user's entry and returns the resulting state, with an error text
 * if the change failed.
 */
#include "Platform/Autostart/DesktopEntry.h"
#include "RumoSensors/LoginItem/LoginItem.h"
#include "Support/FifoReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace rumo {
namespace {

namespace fs = std::filesystem;

// Whatever execValue escapes, execProgram must undo, or an entry we wrote ourselves would not be
// recognised as ours.
TEST(DesktopEntry, ExecQuotingRoundTripsAnyPath) {
    for (std::string path : {"/opt/rumo", "/home/me/Applications/Rumo Tools.app/rumo", "/a\"b/`c`/$HOME/d\\e",
                             "/100% sure/rumo", "/odd\nname\tand\rmore/rumo", "/trailing\\"}) {
        EXPECT_EQ(sys::execProgram(sys::execValue(path)), path) << path;
    }
    EXPECT_EQ(sys::execValue("/opt/Rumo Tools/rumo"), "\"/opt/Rumo Tools/rumo\"");
    // Two layers of escaping meet here. Quoting puts one backslash before the quote and before the
    // backslash, then the file's own string escaping doubles each of them: the quote ends up
    // behind two backslashes and the single backslash becomes four. The percent sign is doubled
    // because a lone one starts a field code.
    EXPECT_EQ(sys::execValue("/a\"b\\c%"), "\"/a\\\\\"b\\\\\\\\c%%\"");
}

TEST(DesktopEntry, ExecProgramReadsEntriesWrittenByOthers) {
    struct Case {
        const char* value;
        std::optional<std::string> program;
    };
    // The file's escapes are undone before the value is split, and what follows the first
    // argument, such as --hidden or %U, is dropped. A quote that is never closed gives no program
    // rather than a guess.
    const Case cases[] = {
        {"/usr/bin/rumo --hidden", "/usr/bin/rumo"},
        {"\"/opt/My Apps/rumo\" %U", "/opt/My Apps/rumo"},
        {"  rumo", "rumo"},
        {"/opt/a\\sb", "/opt/a"}, // the escaped space still separates
        {"\"/opt/a\\sb\"", "/opt/a b"},
        {"\"/opt/unterminated", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys::execProgram(c.value), c.program) << c.value;
    }
}

// Spaces around the equals sign are dropped, and the first of two equal keys wins, so Exec is /a
// and not /b. Text without the group gives no map at all, which differs from a group that is
// empty.
TEST(DesktopEntry, KeysComeFromTheDesktopEntryGroupOnly) {
    auto keys = sys::desktopEntryKeys("# comment\n[Desktop Entry]\nExec = /a\nHidden=true\nExec=/b\n"
                                      "[Desktop Action x]\nName=Other\n");
    ASSERT_TRUE(keys);
    EXPECT_EQ(*keys, (std::map<std::string, std::string>{{"Exec", "/a"}, {"Hidden", "true"}}));
    EXPECT_EQ(sys::desktopEntryKeys("Exec=/a\n"), std::nullopt);
}

// A home with an installed copy (and one outside the installation folders), and a system
// configuration folder; the entry files are read and written there.
class LoginItemHome : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("rumo-login-" + std::to_string(::getpid()));
        // A crashed run with the same pid may have left files that would change the first state
        // read.
        fs::remove_all(root);
        home = root / "home";
        systemConfig = root / "etc-xdg";
        // The space makes the Exec value need quotes. Only the folders are created, not the
        // executables, so the login item has to decide by path alone.
        installed = home / "Applications/Rumo Tools.app/rumo";
        fs::create_directories(installed.parent_path());
        fs::create_directories(home / "Downloads/Rumo.app");
        fs::create_directories(systemConfig / "autostart");
    }
    void TearDown() override { fs::remove_all(root); }

    sys::Autostart autostart(const fs::path& executable) const {
        return sys::Autostart(home, executable, systemConfig);
    }
    // The bundle and the installation folders decide whether this copy may register at all; the
    // autostart part handles the files.
    LoginItem item(const fs::path& executable) const {
        return LoginItem(autostart(executable), bundleOf(executable), installFolders(home));
    }
    fs::path entry() const { return home / ".config/autostart/dev.rumo.app.desktop"; }
    static void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // A missing file reads as empty text, so the searches in the tests fail instead of throwing.
    static std::string read(const fs::path& path) {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    fs::path root, home, systemConfig, installed;
};

TEST_F(LoginItemHome, RegisteringWritesAnEntryThatRunsThisExecutable) {
    const LoginItem login = item(installed);
    EXPECT_EQ(login.state(), LoginItemState::off);

    auto on = login.set(true);
    EXPECT_EQ(on.state, LoginItemState::on);
    EXPECT_EQ(on.error, std::nullopt);
    const std::string text = read(entry());
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
    // The newline in front pins the key to the start of a line.
    EXPECT_NE(text.find("\nExec=\"" + installed.string() + "\"\n"), std::string::npos) << text;
    struct stat st {};
    ASSERT_EQ(::stat(entry().c_str(), &st), 0);
    // Other programs must be able to read the entry, but only its owner may change it.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // A single file in the folder shows that no temporary file was left beside the entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(entry().parent_path()), fs::directory_iterator()), 1);

    auto off = login.set(false);
    EXPECT_EQ(off.state, LoginItemState::off);
    EXPECT_EQ(off.error, std::nullopt);
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_EQ(login.set(false).error, std::nullopt); // nothing left to remove
}

TEST_F(LoginItemHome, StateReadsWhatTheEntrySays) {
    const LoginItem login = item(installed);
    struct Case {
        const char* what;
        std::string text;
        LoginItemState state;
    };
    const std::string exec = "Exec=" + sys::execValue(installed.string()) + "\n";
    // Off needs a clear statement in the entry, such as Hidden=true. An entry that does not name
    // this executable is unknown, since it may be someone else's. The look-alike only adds an x to
    // the path, so comparing beginnings would wrongly read it as on.
    const Case cases[] = {
        {"ours", "[Desktop Entry]\nType=Application\n" + exec, LoginItemState::on},
        {"ours with arguments", "[Desktop Entry]\nExec=" + sys::execValue(installed.string()) + " --a\n",
         LoginItemState::on},
        {"a look-alike", "[Desktop Entry]\nExec=\"" + installed.string() + "x\"\n", LoginItemState::unknown},
        {"hidden", "[Desktop Entry]\nHidden=true\n" + exec, LoginItemState::off},
        {"switched off", "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n" + exec, LoginItemState::off},
        {"another program", "[Desktop Entry]\nExec=/usr/bin/other\n", LoginItemState::unknown},
        {"no program", "[Desktop Entry]\nName=Rumo\n", LoginItemState::unknown},
        {"not an entry", "garbage\n", LoginItemState::unknown},
    };
    for (const Case& c : cases) {
        write(entry(), c.text);
        EXPECT_EQ(login.state(), c.state) << c.what;
    }
    fs::remove(entry());
    // A folder at this path exists but cannot be read as an entry, which must not pass for a
    // missing one, as that would be off.
    fs::create_directories(entry()); // unreadable as a file
    EXPECT_EQ(login.state(), LoginItemState::unknown);
}

TEST_F(LoginItemHome, AFifoWhereTheEntryBelongsReadsAsUnknownAtOnce) {
    fs::create_directories(entry().parent_path());
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang the caller.
    ASSERT_EQ(::mkfifo(entry().c_str(), 0600), 0);
    const LoginItem login = item(installed);
    EXPECT_EQ(testing::readWithoutBlocking(entry(), [&] { return login.state(); }), LoginItemState::unknown);
}

// A path a launcher may not run from an entry is refused, and an entry naming it never reads as on.
TEST_F(LoginItemHome, APathLaunchersCannotRunIsNeitherRegisteredNorOn) {
    // One name holds a percent sign, the other a byte that never occurs in valid UTF-8.
    for (const std::string bundle : {"100% Rumo.app", "Rumo \xff.app"}) {
        const fs::path executable = home / "Applications" / bundle / "rumo";
        fs::create_directories(executable.parent_path());
        const LoginItem login = item(executable);
        ASSERT_EQ(login.state(), LoginItemState::off) << bundle;

        auto change = login.set(true);
        ASSERT_TRUE(change.error) << bundle;
        // The message names the path, so the user can tell what has to be renamed.
        EXPECT_NE(change.error->find(executable.string()), std::string::npos) << *change.error;
        EXPECT_EQ(change.state, LoginItemState::off) << bundle;
        EXPECT_FALSE(fs::exists(entry())) << bundle;

        // This entry names exactly this executable, so unknown comes from the path itself and not
        // from a mismatch.
        write(entry(), "[Desktop Entry]\nExec=" + sys::execValue(executable.string()) + "\n");
        EXPECT_EQ(login.state(), LoginItemState::unknown) << bundle;
        fs::remove(entry());
    }
}

TEST_F(LoginItemHome, AWriteRemovesTheTemporaryFilesAKilledWriteLeft) {
    const fs::path folder = entry().parent_path();
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct File {
        const char* name;
        bool old;
        bool kept;
    };
    // A leftover goes only if it is old and its name is the entry's plus a dot and exactly six
    // letters or digits. The other rows each miss one of these conditions and must survive.
    const File files[] = {
        {"dev.rumo.app.desktop.Ab3xY9", true, false}, // a killed write's
        {"dev.rumo.app.desktop.Zz0000", true, false}, // another
        {"dev.rumo.app.desktop.Qw7rT2", false, true}, // another copy's write may be under way
        {"dev.rumo.app.desktop.bak", true, true},     // not six characters
        {"dev.rumo.app.desktop.Ab3-Y9", true, true},  // not letters and digits
        {"dev.rumo.app.desktop.Ab3xY90", true, true}, // seven
        {"other.desktop.Ab3xY9", true, true},         // not our entry's
    };
    for (const File& file : files) {
        write(folder / file.name, "left over");
        if (file.old) {
            // Set after writing, because the write itself would make the file new again.
            fs::last_write_time(folder / file.name, old);
        }
    }
    ASSERT_EQ(item(installed).set(true).error, std::nullopt);
    for (const File& file : files) {
        EXPECT_EQ(fs::exists(folder / file.name), file.kept) << file.name;
    }
    EXPECT_TRUE(fs::exists(entry()));
}

TEST_F(LoginItemHome, TheUsersEntryShadowsTheSystemsOne) {
    const LoginItem login = item(installed);
    const fs::path system = systemConfig / "autostart/dev.rumo.app.desktop";
    // Only the system's entry exists at this point, and it is enough to read as on.
    write(system, "[Desktop Entry]\nExec=" + sys::execValue(installed.string()) + "\n");
    EXPECT_EQ(login.state(), LoginItemState::on);

    // Removing our entry would not stop the system's, so turning off hides it.
    auto off = login.set(false);
    EXPECT_EQ(off.state, LoginItemState::off);
    EXPECT_NE(read(entry()).find("Hidden=true"), std::string::npos);
    // Turning on again replaces the hiding entry with one that runs this executable.
    EXPECT_EQ(login.set(true).state, LoginItemState::on);

    // With the user's entry gone the system's counts again, and now it names another program.
    fs::remove(entry());
    write(system, "[Desktop Entry]\nExec=/usr/bin/other\n");
    EXPECT_EQ(login.state(), LoginItemState::unknown);
}

TEST_F(LoginItemHome, ACopyOutsideTheInstallFoldersNeverRegisters) {
    const LoginItem login = item(home / "Downloads/Rumo.app/rumo");
    EXPECT_EQ(login.state(), LoginItemState::notInstalled);
    auto change = login.set(true);
    EXPECT_EQ(change.state, LoginItemState::notInstalled);
    // Refusing to register is an answer, not a failure, so the state alone tells it.
    EXPECT_EQ(change.error, std::nullopt);
    // Not even the folder was created, so the refusal comes before any write.
    EXPECT_FALSE(fs::exists(entry().parent_path()));
    // A bare executable has no bundle at all.
    EXPECT_EQ(item(home / "Applications/rumo").state(), LoginItemState::notInstalled);
}

TEST_F(LoginItemHome, AFailedWriteIsReportedAndChangesNothing) {
    // A file in place of the folder makes the write fail for root as well, which taking away
    // permissions would not.
    write(home / ".config/autostart", "a file where the folder belongs");
    auto change = item(installed).set(true);
    // No entry can exist below a plain file, so the state is off and not unknown.
    EXPECT_EQ(change.state, LoginItemState::off);
    ASSERT_TRUE(change.error);
    EXPECT_NE(change.error->find(".config/autostart"), std::string::npos) << *change.error;
}

} // namespace
} // namespace rumo
