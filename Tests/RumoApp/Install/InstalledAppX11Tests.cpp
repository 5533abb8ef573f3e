// scripts/install run for real, into a temporary HOME and over this build's programs: the bundle it makes
// starts on an Xvfb of its own with a private session bus, owns the app's name, runs the helper beside it
// and takes over from a second copy; the desktop entry, the icons and the login item point at it; and an
// installed copy updates itself from a local release server, restarts into the new version and keeps a
// hidden panel hidden.
#include "../Update/UpdateFixture.h"
#include "../Update/UpdaterHarness.h"
#include "Platform/Autostart/DesktopEntry.h"
#include "RumoApp/App/AppBus.h"
#include "RumoCore/LoginItem/LoginItemState.h"
#include "RumoSensors/LoginItem/LoginItem.h"
#include "Support/EventLoop.h"
#include "Support/LocalHttpServer.h"
#include "Support/PrivateBus.h"
#include "Support/RealWindows.h"
#include "Support/TemporaryFolder.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace rumo::test {
namespace {

const std::string executable = "Contents/Linux/rumo";

// One copy of the app started by the test, its log on standard error.
class App {
public:
    App(const fs::path& program, const QProcessEnvironment& environment) {
        process_.setProcessEnvironment(environment);
        process_.start(QString::fromStdString(program.string()), {});
    }
    ~App() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    pid_t pid() const { return static_cast<pid_t>(process_.processId()); }
    const QProcess& process() const { return process_; }
    std::string log() {
        log_ += QString::fromUtf8(process_.readAllStandardError());
        return log_.toStdString();
    }
    bool finished(int milliseconds = 20'000) {
        return eventually([&] { return process_.state() == QProcess::NotRunning; }, milliseconds);
    }
    // Ended by SIGTERM, as a session ends it: true when it then exited with status 0.
    bool endsCleanly() {
        ::kill(pid(), SIGTERM);
        return finished() && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

private:
    QProcess process_;
    QString log_;
};

fs::path exeOf(pid_t pid) {
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
}

std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "children");
        pid_t child = 0;
        while (in >> child) {
            found.push_back(child);
        }
    }
    return found;
}

// What lies beside the installed bundle in its folder: staging and update folders left behind.
std::vector<std::string> leftoversBeside(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.path().filename() != "Rumo.app") {
            names.push_back(item.path().filename().string());
        }
    }
    return names;
}

std::string text(const fs::path& file) {
    return contents(file).toStdString();
}

class InstalledApp : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.running()); }

    // scripts/install --from this build --to HOME/Applications, and `more`; its exit status.
    int install(const QStringList& more = {}) {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home.path().string()));
        environment.remove("XDG_DATA_HOME");
        script.setProcessEnvironment(environment);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(
            QStringLiteral(RUMO_SOURCE_DIR "/scripts/install"),
            QStringList{"--from", RUMO_BINARY_DIR, "--to", QString::fromStdString(applications.string())} +
                more);
        if (!script.waitForFinished(120'000)) {
            script.kill();
            script.waitForFinished();
        }
        installOutput = QString::fromUtf8(script.readAll()).toStdString();
        return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
    }

    QProcessEnvironment appEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home.path().string()));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        environment.insert("RUMO_LOG", "stderr");
        for (const char* name : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            environment.remove(name);
        }
        return environment;
    }

    void writeSettings(const std::string& json5) {
        writeText(home.path() / ".config/rumo/config.json5", json5);
    }
    std::unique_ptr<QSettings> defaults() const {
        return std::make_unique<QSettings>(
            QString::fromStdString((home.path() / ".local/state/rumo/defaults.ini").string()),
            QSettings::IniFormat);
    }

    // The pid owning dev.rumo.app, 0 while none does.
    pid_t nameOwner() {
        auto registered = watcher.interface()->isServiceRegistered(app::bus::name);
        if (!registered.isValid() || !registered.value()) {
            return 0;
        }
        auto pid = watcher.interface()->servicePid(app::bus::name);
        return pid.isValid() ? static_cast<pid_t>(pid.value()) : 0;
    }

    static bool panelVisible() {
        auto ids = xdotool({"search", "--onlyvisible", "--name", "^Rumo$"});
        return ids && !ids->trimmed().isEmpty();
    }

    void sendShow() { sendRequest("show"); }
    void sendRequest(const QString& request) {
        QDBusMessage message = QDBusMessage::createSignal(app::bus::path, app::bus::interface, request);
        ASSERT_TRUE(watcher.send(message));
    }

    // The installed bundle's version string in its Info.plist replaced by `version`.
    static void setVersion(const fs::path& bundle, const std::string& version) {
        QString plist = QString::fromStdString(text(bundle / "Contents/Info.plist"));
        plist.replace(QRegularExpression("(<key>CFBundleShortVersionString</key>\\s*<string>)[^<]*"),
                      "\\1" + QString::fromStdString(version));
        writeText(bundle / "Contents/Info.plist", plist.toStdString());
    }

    testing::TemporaryFolder home{"rumo-installed"};
    fs::path applications = home.path() / "Applications";
    fs::path bundle = applications / "Rumo.app";
    std::string installOutput;
    PrivateBus bus;
    QDBusConnection watcher = bus.connect("installed-watcher");
};

TEST_F(InstalledApp, ScriptsInstallMakesASignedBundleWithItsMenuEntryAndIcons) {
    fs::path key = makeKey(home.path(), "own");
    ASSERT_EQ(install({"--key", QString::fromStdString(key.string())}), 0) << installOutput;

    std::smatch found;
    ASSERT_TRUE(std::regex_search(installOutput, found, std::regex("install: .*/Rumo\\.app \\(([0-9.]+)\\)")))
        << installOutput;
    const std::string version = found[1];
    const std::string plist = text(bundle / "Contents/Info.plist");
    EXPECT_NE(plist.find("<string>dev.rumo.app</string>"), std::string::npos) << plist;
    EXPECT_NE(plist.find("<string>" + version + "</string>"), std::string::npos) << plist;
    for (const char* program : {"rumo", "rumo-helper", "rumo-codesign"}) {
        EXPECT_EQ(::access((bundle / "Contents/Linux" / program).c_str(), X_OK), 0) << program;
    }
    EXPECT_EQ(QImage(QString::fromStdString((bundle / "Contents/Resources/rumo.png").string())).size(),
              QSize(512, 512));
    // Sealed by the key it was given: the bundle's own verifier takes it, and takes nothing changed after.
    const std::string verifier = (bundle / "Contents/Linux/rumo-codesign").string();
    EXPECT_EQ(run({verifier, "--verify", "--deep", "--strict", bundle.string()}), 0);
    EXPECT_EQ(fs::status(bundle).permissions() & fs::perms::others_write, fs::perms::none);
    EXPECT_TRUE(leftoversBeside(applications).empty());

    // The desktop's menus: an entry that runs the installed rumo, with the logo in the icon theme.
    const fs::path data = home.path() / ".local/share";
    auto entry = sys::desktopEntryKeys(text(data / "applications/dev.rumo.app.desktop"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(sys::execProgram((*entry)["Exec"]), (bundle / executable).string());
    EXPECT_EQ((*entry)["Icon"], "dev.rumo.app");
    EXPECT_EQ((*entry)["Type"], "Application");
    for (int size : {64, 128, 256, 512}) {
        const std::string side = std::to_string(size);
        const fs::path icon = data / "icons/hicolor" / (side + "x" + side) / "apps/dev.rumo.app.png";
        EXPECT_EQ(QImage(QString::fromStdString(icon.string())).size(), QSize(size, size)) << icon;
    }

    // Installing again replaces the copy in place and leaves nothing of the old one beside it.
    ASSERT_EQ(install(), 0) << installOutput;
    EXPECT_NE(run({verifier, "--verify", "--deep", "--strict", bundle.string()}), 0) << "unsigned now";
    EXPECT_TRUE(leftoversBeside(applications).empty());
}

TEST_F(InstalledApp, TheInstalledRumoStartsOwnsTheNameAndRunsTheHelperBesideIt) {
    ASSERT_EQ(install(), 0) << installOutput;
    // Nothing in a test may ask the real release server.
    writeSettings("{ updates: \"off\" }\n");

    App app(bundle / executable, appEnvironment());
    ASSERT_TRUE(eventually(panelVisible, 20'000)) << app.log();
    EXPECT_TRUE(eventually([&] { return nameOwner() == app.pid(); }));
    EXPECT_EQ(exeOf(app.pid()), bundle / executable);
    pid_t helper = 0;
    EXPECT_TRUE(eventually(
        [&] {
            for (pid_t child : childrenOf(app.pid())) {
                if (exeOf(child) == bundle / "Contents/Linux/rumo-helper") {
                    helper = child;
                }
            }
            return helper != 0;
        },
        15'000))
        << "the process module runs the helper from beside the installed rumo";

    // A second copy, from the desktop entry's program, hands over to the first and leaves.
    {
        App second(bundle / executable, appEnvironment());
        ASSERT_TRUE(second.finished());
        EXPECT_EQ(second.process().exitCode(), 0) << second.log();
    }
    EXPECT_TRUE(eventually([&] {
        return app.log().find("; this one runs from " + bundle.string()) != std::string::npos;
    })) << app.log();
    EXPECT_EQ(app.log().find("config.json5 is invalid"), std::string::npos) << app.log();

    EXPECT_TRUE(app.endsCleanly()) << app.log();
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(helper))) << "the helper ended with the app";
}

TEST_F(InstalledApp, TheLoginItemRunsTheInstalledCopyAndTurnsOff) {
    ASSERT_EQ(install(), 0) << installOutput;
    const LoginItem item(sys::Autostart(home.path(), bundle / executable), bundle,
                         installFolders(home.path()));
    EXPECT_EQ(item.state(), LoginItemState::off);

    LoginItem::Change on = item.set(true);
    EXPECT_FALSE(on.error) << *on.error;
    EXPECT_EQ(on.state, LoginItemState::on);
    const fs::path autostart = home.path() / ".config/autostart/dev.rumo.app.desktop";
    auto entry = sys::desktopEntryKeys(text(autostart));
    ASSERT_TRUE(entry) << text(autostart);
    EXPECT_EQ(sys::execProgram((*entry)["Exec"]), (bundle / executable).string());
    EXPECT_EQ(::access(sys::execProgram((*entry)["Exec"]).value_or("").c_str(), X_OK), 0);

    LoginItem::Change off = item.set(false);
    EXPECT_FALSE(off.error) << *off.error;
    EXPECT_EQ(off.state, LoginItemState::off);
    EXPECT_EQ(item.state(), LoginItemState::off);
}

TEST_F(InstalledApp, APrivilegedHelperIsNeverTakenFromASanitizerBuild) {
    if (text(fs::path(RUMO_BINARY_DIR) / "CMakeCache.txt").find("RUMO_SANITIZE:BOOL=ON") ==
        std::string::npos) {
        // From a plain build the script would really install into /usr/local: not a test's business.
        GTEST_SKIP() << "this build has no sanitizers";
    }
    EXPECT_NE(install({"--privileged-helper"}), 0);
    EXPECT_NE(installOutput.find("is a sanitizer build; a set-user-ID helper must never be one"),
              std::string::npos)
        << installOutput;
    EXPECT_FALSE(fs::exists(bundle)) << "refused before anything was installed";
}

// An installed copy as the test maker ships it: 1.0.0 and signed, holding rumo-local-feed (the app, whose
// updater may be pointed at the test's server) and the verifier that pins the test maker.
class InstalledUpdate : public InstalledApp {
protected:
    void SetUp() override {
        InstalledApp::SetUp();
        ASSERT_EQ(install(), 0) << installOutput;
        const auto replace = fs::copy_options::overwrite_existing;
        fs::copy_file(RUMO_LOCAL_FEED_APP, bundle / executable, replace);
        fs::copy_file(verifierTool(), bundle / "Contents/Linux/rumo-codesign", replace);
        setVersion(bundle, "1.0.0");
        ASSERT_TRUE(signBundle(bundle, makerKey()));
        // The panel is hidden when the update comes: the copy starts hidden.
        defaults()->setValue("startHidden", true);
    }

    // The installed bundle as version `version`, signed by the maker and zipped as a release.
    fs::path release(const std::string& version) {
        const fs::path stage = home.path() / ("release-" + version);
        fs::create_directories(stage);
        // The programs are large in a checked build: the copy shares them with the installed bundle, and
        // only the files signing and versioning rewrite are copies of their own.
        fs::copy(bundle, stage / "Rumo.app",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks |
                     fs::copy_options::create_hard_links);
        for (const auto& item : fs::recursive_directory_iterator(stage / "Rumo.app")) {
            if (item.is_regular_file() && !item.is_symlink() &&
                item.path().parent_path().filename() != "Linux") {
                const fs::path own = item.path().string() + ".own";
                fs::copy_file(item.path(), own);
                fs::rename(own, item.path());
            }
        }
        setVersion(stage / "Rumo.app", version);
        EXPECT_TRUE(signBundle(stage / "Rumo.app", makerKey()));
        const fs::path zip = stage / UpdateFeed::archiveName(*AppVersion::parse(version));
        EXPECT_TRUE(zipBundle(stage / "Rumo.app", zip));
        return zip;
    }

    QProcessEnvironment feedEnvironment() const {
        QProcessEnvironment environment = appEnvironment();
        environment.insert("RUMO_TEST_FEED", QString::fromStdString(server.origin()));
        return environment;
    }

    // The copy the restart started, ended here should the test stop before it does.
    void TearDown() override {
        if (restarted > 0 && ::kill(restarted, SIGKILL) == 0) {
            ::waitpid(restarted, nullptr, 0);
        }
    }

    LocalHttpServer server;
    pid_t restarted = 0;
};

TEST_F(InstalledUpdate, TheAppInstallsANewerReleaseAndRestartsIntoItHidden) {
    // The copy the restart starts is no child of ours once the old one is gone; it comes to us to be reaped.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const fs::path zip = release("2.0.0");
    server.answer("/latest", 200, QByteArray::fromStdString(UpdaterHarness::feed("v2.0.0", sha256Of(zip))));
    const std::string download = UpdaterHarness::downloadPath("v2.0.0");
    server.answer(download, 200, contents(zip));

    // With updates off nothing checks by itself; the bus's "update" checks at once and installs.
    writeSettings("{ updates: \"off\" }\n");
    App old(bundle / executable, feedEnvironment());
    ASSERT_TRUE(eventually([&] { return nameOwner() == old.pid(); }, 20'000)) << old.log();
    EXPECT_FALSE(panelVisible());
    runFor(500);
    EXPECT_EQ(server.count("/latest"), 0u);
    sendRequest("update");
    ASSERT_TRUE(eventually([&] { return server.count(download) == 1; }, 40'000)) << old.log();
    ASSERT_TRUE(old.finished(60'000)) << old.log();
    // Read before the restarted copy, which the script starts only now, gets as far as taking it.
    EXPECT_TRUE(defaults()->value("startHidden").toBool()) << "the panel was hidden when the old copy quit";
    EXPECT_EQ(old.process().exitCode(), 0) << old.log();
    EXPECT_NE(old.log().find("update: installed 2.0.0, restarting"), std::string::npos) << old.log();

    // The restart started the installed bundle's new rumo, which owns the name.
    pid_t& fresh = restarted;
    ASSERT_TRUE(eventually(
        [&] {
            fresh = nameOwner();
            return fresh != 0;
        },
        30'000));
    EXPECT_EQ(exeOf(fresh), bundle / executable);
    EXPECT_NE(text(bundle / "Contents/Info.plist").find("<string>2.0.0</string>"), std::string::npos);
    EXPECT_EQ(run({verifierTool().string(), "--verify", "--deep", "--strict", bundle.string()}), 0);
    EXPECT_TRUE(leftoversBeside(applications).empty()) << "the old copy and the download are gone";

    // So the new copy starts hidden (and takes the flag), then shows when asked.
    EXPECT_TRUE(eventually([&] { return !defaults()->contains("startHidden"); }, 20'000));
    runFor(1000);
    EXPECT_FALSE(panelVisible());
    sendShow();
    EXPECT_TRUE(eventually(panelVisible, 15'000));

    ::kill(fresh, SIGTERM);
    int status = -1;
    EXPECT_EQ(::waitpid(fresh, &status, 0), fresh);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    fresh = 0;

    // Started again with a check due, it finds the feed's 2.0.0 to be its own version: no second download.
    writeSettings("{ updates: \"install\" }\n");
    defaults()->remove("lastUpdateCheck");
    App again(bundle / executable, feedEnvironment());
    ASSERT_TRUE(eventually([&] { return server.count("/latest") == 2; }, 30'000)) << again.log();
    EXPECT_TRUE(eventually([&] { return defaults()->contains("lastUpdateCheck"); })) << again.log();
    runFor(1000);
    EXPECT_EQ(server.count(download), 1u);
    EXPECT_EQ(again.log().find("update failed"), std::string::npos) << again.log();
    EXPECT_TRUE(again.endsCleanly()) << again.log();
}

} // namespace
} // namespace rumo::test
