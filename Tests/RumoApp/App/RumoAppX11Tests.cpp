// The built `rumo` as a person runs it, on an Xvfb of its own with a private session bus and a temporary
// HOME: its window comes, a second copy hands over and exits 0, the panel re-lays itself out at small and
// large sizes, SIGTERM ends it with status 0 and no helper left, and its place survives a restart; it keeps
// answering while another client churns a window over it, and SIGTERM ends it right after; the bus
// requests as dbus-send sends them; the settings file edited by other programs; its figures in xfce4-panel's
// tray. The app's log comes on its standard error (RUMO_LOG=stderr). Screenshots go to pictures/app/.
#include "RumoApp/App/AppBus.h"
#include "Support/ForeignWindow.h"
#include "Support/PrivateBus.h"
#include "Support/RealWindows.h"
#include "Support/TemporaryFolder.h"
#include "Support/TextFile.h"
#include "Support/XfcePanel.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using rumo::test::eventually;

// One running copy of the app.
class App {
public:
    App(const QProcessEnvironment& environment, const QStringList& arguments = {}) {
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(RUMO_APP), arguments);
    }
    ~App() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    qint64 pid() const { return process_.processId(); }
    QProcess& process() { return process_; }

    // Everything it logged so far.
    const QString& log() {
        log_ += QString::fromUtf8(process_.readAllStandardError());
        return log_;
    }
    bool logged(const QString& text) {
        return eventually([&] { return log().contains(text); }, 10000);
    }
    bool finished(int milliseconds = 15000) {
        return eventually([&] { return process_.state() == QProcess::NotRunning; }, milliseconds);
    }

    // Its children now (the helper).
    std::vector<qint64> children() const {
        std::vector<qint64> found;
        const std::string tasks = "/proc/" + std::to_string(process_.processId()) + "/task";
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
            std::ifstream in(task.path() / "children");
            qint64 child = 0;
            while (in >> child) {
                found.push_back(child);
            }
        }
        return found;
    }

private:
    QProcess process_;
    QString log_;
};

bool isHelper(qint64 pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
    std::string line;
    std::getline(in, line, '\0');
    return line.find("rumo-helper") != std::string::npos;
}

class RumoAppTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.running()); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(home.path().string()));
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        env.insert("RUMO_LOG", "stderr");
        env.remove("WAYLAND_DISPLAY");
        env.remove("XDG_SESSION_TYPE");
        return env;
    }

    // The app's visible window, once it is mapped; 0 when none comes.
    static WId window() {
        WId found = 0;
        eventually(
            [&] {
                const auto ids = rumo::test::xdotool({"search", "--onlyvisible", "--name", "^Rumo$"});
                found = ids && !ids->isEmpty() ? ids->split('\n').first().toULongLong() : 0;
                return found != 0;
            },
            20000);
        return found;
    }

    void sendSignal(const char* name, const QString& argument) {
        QDBusConnection sender = bus.connect(QStringLiteral("e2e-%1").arg(++connections));
        QDBusMessage message =
            QDBusMessage::createSignal(rumo::app::bus::path, rumo::app::bus::interface, name);
        message << argument;
        ASSERT_TRUE(sender.send(message));
    }

    QString storedLayout() const {
        QSettings defaults(QString::fromStdString((home.path() / ".local/state/rumo/defaults.ini").string()),
                           QSettings::IniFormat);
        return defaults.value("layoutChoice").toString();
    }

    // Waits for the window to take a new geometry and hold it for a moment.
    static QRect settledGeometry(WId id, const std::function<bool(const QRect&)>& wanted) {
        QRect last;
        eventually(
            [&] {
                const QRect now = rumo::test::windowGeometry(id);
                const bool steady = now == last && wanted(now);
                last = now;
                if (!steady) {
                    rumo::test::runFor(150);
                }
                return steady;
            },
            15000);
        return last;
    }

    // A screenshot once the panel's backdrop shows at its corner.
    static QImage shot(const QString& name, const QRect& panel) {
        QImage image;
        eventually([&] {
            image = rumo::test::screenshot("app", name);
            return image.pixelColor(panel.topLeft() + QPoint(2, 2)) == QColor(0xF6, 0xF6, 0xF4);
        });
        return image;
    }

    // Runs dbus-send against the private bus with the signal's member and arguments.
    bool dbusSend(const QStringList& arguments) const {
        QProcess send;
        send.setProcessEnvironment(environment());
        send.start("dbus-send", QStringList{"--session", "--type=signal", "/dev/rumo/app"} + arguments);
        return send.waitForFinished(10000) && send.exitStatus() == QProcess::NormalExit &&
               send.exitCode() == 0;
    }

    static bool visible() {
        const auto ids = rumo::test::xdotool({"search", "--onlyvisible", "--name", "^Rumo$"});
        return ids && !ids->trimmed().isEmpty();
    }

    std::filesystem::path settingsFile() const { return home.path() / ".config/rumo/config.json5"; }
    std::string settingsText() const { return rumo::test::readText(settingsFile()); }
    // As an editor that saves in place, or one that writes a new file and renames it over the old.
    void writeInPlace(const std::string& text) const { rumo::test::writeText(settingsFile(), text); }
    void writeAndRename(const std::string& text) const {
        const auto fresh = settingsFile().parent_path() / ".config.json5.new";
        std::ofstream(fresh) << text;
        std::filesystem::rename(fresh, settingsFile());
    }
    // The settings text with one value replaced.
    std::string with(std::string text, const std::string& from, const std::string& to) const {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    }

    // How many pixels of the panel have exactly this colour.
    static int pixelsOf(const QRect& panel, QRgb colour) {
        const QImage image = rumo::test::screenshot("app", "settings").convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = panel.top(); y <= panel.bottom(); ++y) {
            for (int x = panel.left(); x <= panel.right(); ++x) {
                count += (image.pixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
            }
        }
        return count;
    }

    rumo::testing::TemporaryHome home;
    rumo::test::PrivateBus bus;
    int connections = 0;
};

TEST_F(RumoAppTest, DbusSendDrivesIt) {
    App app(environment());
    const WId id = window();
    ASSERT_NE(id, 0u) << app.log().toStdString();
    const QRect started = settledGeometry(id, [](const QRect& r) { return r.width() > 100; });
    ASSERT_TRUE(dbusSend({"dev.rumo.app.toggle"}));
    EXPECT_TRUE(eventually([] { return !visible(); }));
    ASSERT_TRUE(dbusSend({"dev.rumo.app.toggle"}));
    EXPECT_TRUE(eventually([] { return visible(); }));
    ASSERT_TRUE(dbusSend({"dev.rumo.app.toggle"}));
    EXPECT_TRUE(eventually([] { return !visible(); }));
    ASSERT_TRUE(dbusSend({"dev.rumo.app.show"}));
    EXPECT_TRUE(eventually([] { return visible(); }));
    EXPECT_TRUE(app.logged("lifecycle: show: asked by the rumo command, panel was hidden"));

    ASSERT_TRUE(dbusSend({"dev.rumo.app.size", "string:640x480"}));
    const QRect sized = settledGeometry(id, [&](const QRect& r) { return r != started; });
    EXPECT_LE(sized.width(), 640);
    EXPECT_LE(sized.height(), 480);
    EXPECT_GT(sized.width(), started.width());
    for (const char* malformed : {"string:640", "string:640x480x1", "int32:640", "string:-640x480"}) {
        ASSERT_TRUE(dbusSend({"dev.rumo.app.size", malformed}));
    }
    rumo::test::runFor(600);
    EXPECT_EQ(rumo::test::windowGeometry(id), sized);

    ASSERT_TRUE(dbusSend({"dev.rumo.app.quit"}));
    ASSERT_TRUE(app.finished());
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), 0) << app.log().toStdString();
}

// Another program edits the file: a palette re-renders without a new sampler, an interval starts one, an
// editor's write-and-rename is seen, an invalid file keeps the settings and says why, a deleted file
// brings the defaults and the commented default file back.
TEST_F(RumoAppTest, FollowsItsSettingsFile) {
    App app(environment());
    const WId id = window();
    ASSERT_NE(id, 0u) << app.log().toStdString();
    ASSERT_TRUE(app.logged("lifecycle: sampling full: "));
    const QRect panel = settledGeometry(id, [](const QRect& r) { return r.width() > 100; });
    const std::string initial = settingsText();
    ASSERT_NE(initial.find("palette: \"sea\""), std::string::npos) << initial;
    // The palettes' first accents in light.
    constexpr QRgb sea = 0x1F5FE0;
    constexpr QRgb graphite = 0x1F2937;
    ASSERT_TRUE(eventually([&] { return pixelsOf(panel, sea) > 0; })) << "the panel shows no sea accent";
    const auto samplings = [&] { return app.log().count("lifecycle: sampling "); };
    const qsizetype before = samplings();

    writeInPlace(with(initial, "palette: \"sea\"", "palette: \"graphite\""));
    EXPECT_TRUE(eventually([&] { return pixelsOf(panel, sea) == 0 && pixelsOf(panel, graphite) > 0; }, 3000));
    rumo::test::runFor(500);
    EXPECT_EQ(samplings(), before) << app.log().toStdString();

    writeAndRename(with(settingsText(), "interval: 1,", "interval: 2,"));
    EXPECT_TRUE(eventually([&] { return samplings() == before + 1; }, 3000)) << app.log().toStdString();

    writeInPlace("{ palette: \"sea\", interval: ");
    EXPECT_TRUE(app.logged("config: config.json5 is invalid, keeping previous settings: "));
    rumo::test::runFor(500);
    EXPECT_EQ(pixelsOf(panel, sea), 0);
    EXPECT_EQ(samplings(), before + 1);

    std::filesystem::remove(settingsFile());
    EXPECT_TRUE(eventually([&] { return settingsText() == initial; }, 3000));
    EXPECT_TRUE(eventually([&] { return pixelsOf(panel, sea) > 0; }, 3000));
    // The default interval again.
    EXPECT_TRUE(eventually([&] { return samplings() == before + 2; }, 3000)) << app.log().toStdString();
}

// The built app with its figures in a real tray: one square per figure, as it picks for xfce4-panel.
TEST_F(RumoAppTest, ShowsItsFiguresInXfcesTray) {
    if (!rumo::test::XfcePanel::installed()) {
        GTEST_SKIP() << "xfce4-panel is not installed (scripts/setup installs it)";
    }
    rumo::test::movePointer({640, 700});
    rumo::test::XfcePanel tray(bus.address(), home.path());
    QDBusConnection host = bus.connect("host");
    ASSERT_TRUE(eventually(
        [&] { return host.interface()->isServiceRegistered("org.kde.StatusNotifierWatcher").value(); },
        20000));
    rumo::test::runFor(1500);
    writeInPlace("{ menuBar: true, menuBarShows: [\"cpu\", \"memory\", \"download\"] }\n");
    App app(environment());
    ASSERT_NE(window(), 0u) << app.log().toStdString();
    EXPECT_TRUE(eventually([&] { return rumo::test::XfcePanel::registeredItems(host).size() == 3; }, 10000))
        << rumo::test::XfcePanel::registeredItems(host).join(' ').toStdString();
    // The panel out of the bar's way (without a window manager there is no work area to keep it below),
    // and the figures, which come with every second sample, in.
    ASSERT_TRUE(dbusSend({"dev.rumo.app.toggle"}));
    EXPECT_TRUE(eventually([] { return !visible(); }));
    rumo::test::runFor(3500);
    const QImage shot = rumo::test::screenshot("app", "xfce-tray");
    // A close-up of the bar's right end, where the tray is, four times as large.
    shot.copy(shot.width() - 320, 0, 320, 30)
        .scaled(1280, 120)
        .save(QStringLiteral(RUMO_BINARY_DIR "/pictures/app/xfce-tray-closeup.png"));
    ::kill(static_cast<pid_t>(app.pid()), SIGTERM);
    ASSERT_TRUE(app.finished());
    EXPECT_EQ(app.process().exitCode(), 0) << app.log().toStdString();
}

TEST_F(RumoAppTest, RunsAsOneCopyReLaysItselfOutAndEndsCleanly) {
    App app(environment());
    const WId id = window();
    ASSERT_NE(id, 0u) << app.log().toStdString();
    ASSERT_TRUE(app.logged("lifecycle: sampling full: window shown true, seen true, on active space true"));
    const QRect started = settledGeometry(id, [](const QRect& r) { return r.width() > 100; });
    const QRect screen(0, 0, 1280, 800);
    EXPECT_EQ(started.right() + 1, screen.width() - 14);
    EXPECT_EQ(started.top(), 14);
    shot("panel-live", started);
    // No taskbar or pager entry.
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(id), "_NET_WM_STATE"});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    EXPECT_TRUE(QString::fromUtf8(xprop.readAllStandardOutput()).contains("_NET_WM_STATE_SKIP_TASKBAR"));

    // A second copy hands over to the first and leaves at once.
    {
        App second(environment());
        ASSERT_TRUE(second.finished());
        EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.process().exitCode(), 0) << second.log().toStdString();
        EXPECT_TRUE(app.logged("lifecycle: show: asked by a second copy started from "));
        EXPECT_TRUE(app.log().contains("; this one runs from ")) << app.log().toStdString();
    }

    // Small and large: each fits a layout of its own and keeps the top-right corner.
    const QString first = storedLayout();
    sendSignal("size", "320x220");
    const QRect small = settledGeometry(id, [&](const QRect& r) { return r != started; });
    EXPECT_LE(small.width(), 320);
    EXPECT_LE(small.height(), 220);
    EXPECT_EQ(small.right(), started.right());
    shot("panel-small", small);
    ASSERT_TRUE(eventually([&] { return storedLayout() != first; }));
    const QString smallLayout = storedLayout();

    sendSignal("size", "900x640");
    const QRect large = settledGeometry(id, [&](const QRect& r) { return r.width() > small.width() + 100; });
    EXPECT_LE(large.width(), 900);
    EXPECT_LE(large.height(), 640);
    EXPECT_EQ(large.right(), started.right());
    shot("panel-large", large);
    ASSERT_TRUE(eventually([&] { return storedLayout() != smallLayout; }));

    // A resize from outside is a live resize that settles on a layout's exact size.
    ASSERT_TRUE(rumo::test::xdotool({"windowsize", QString::number(id), "520", "420"}));
    const QRect resized = settledGeometry(id, [&](const QRect& r) { return r.width() <= 520 && r != large; });
    EXPECT_LE(resized.height(), 420);
    shot("panel-resized", resized);

    // Moved away from the margins, then ended by SIGTERM: status 0, and the helper went with it.
    ASSERT_TRUE(rumo::test::xdotool({"windowmove", QString::number(id), "300", "200"}));
    const QRect moved = settledGeometry(id, [](const QRect& r) { return r.topLeft() == QPoint(300, 200); });
    // The X server has the new place; the app learns it from its own event queue, which a loaded machine
    // may not have reached yet, and the place it keeps is the one it last saw.
    QThread::msleep(1000);
    std::vector<qint64> helpers;
    for (qint64 child : app.children()) {
        if (isHelper(child)) {
            helpers.push_back(child);
        }
    }
    EXPECT_FALSE(helpers.empty()) << "the process module asks the helper beside the app";
    ::kill(static_cast<pid_t>(app.pid()), SIGTERM);
    ASSERT_TRUE(app.finished());
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), 0) << app.log().toStdString();
    for (qint64 helper : helpers) {
        EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(helper))) << "helper " << helper;
    }

    // The next launch stands where this one was left, with the same layout.
    const QString layout = storedLayout();
    App again(environment());
    const WId next = window();
    ASSERT_NE(next, 0u);
    EXPECT_EQ(settledGeometry(next, [](const QRect& r) { return r.width() > 100; }), moved);
    EXPECT_EQ(storedLayout(), layout);
    ::kill(static_cast<pid_t>(again.pid()), SIGINT);
    ASSERT_TRUE(again.finished());
    EXPECT_EQ(again.process().exitCode(), 0) << again.log().toStdString();
}

// Another client maps and unmaps a window over the panel as fast as the server goes: the app keeps
// answering on the bus while it does, and SIGTERM right after ends it with status 0 and its helper.
TEST_F(RumoAppTest, KeepsAnsweringThroughAnotherClientsWindowChurnAndEndsOnSigtermRightAfter) {
    App app(environment());
    const WId id = window();
    ASSERT_NE(id, 0u) << app.log().toStdString();
    const QRect panel = settledGeometry(id, [](const QRect& r) { return r.width() > 100; });
    ASSERT_TRUE(app.logged("lifecycle: sampling full"));
    QDBusConnection caller = bus.connect("churn-caller");
    const auto answerMs = [&] {
        QElapsedTimer took;
        took.start();
        const QDBusMessage reply =
            caller.call(QDBusMessage::createMethodCall(rumo::app::bus::name, rumo::app::bus::path,
                                                       "org.freedesktop.DBus.Introspectable", "Introspect"),
                        QDBus::Block, 10000);
        return reply.type() == QDBusMessage::ReplyMessage ? took.elapsed() : qint64(10000);
    };
    ASSERT_LT(answerMs(), 10000);

    rumo::test::ForeignWindow foreign(
        static_cast<std::int16_t>(panel.x() - 10), static_cast<std::int16_t>(panel.y() - 10),
        static_cast<std::uint16_t>(panel.width() + 20), static_cast<std::uint16_t>(panel.height() + 20));
    std::atomic<bool> churning = true;
    std::thread churner([&] {
        while (churning) {
            foreign.churn(256);
        }
        foreign.unmap();
    });
    qint64 slowest = 0;
    QElapsedTimer spell;
    spell.start();
    while (spell.elapsed() < 3000) {
        slowest = std::max(slowest, answerMs());
        QThread::msleep(100);
    }
    churning = false;
    churner.join();
    // The aim is far lower; this holds on a loaded machine under the sanitizers too.
    EXPECT_LT(slowest, 2000) << "the main thread answered the bus that late during the churn";
    shot("panel-after-churn", panel);

    std::vector<qint64> helpers;
    for (qint64 child : app.children()) {
        if (isHelper(child)) {
            helpers.push_back(child);
        }
    }
    ::kill(static_cast<pid_t>(app.pid()), SIGTERM);
    ASSERT_TRUE(app.finished(3000)) << "SIGTERM right after the churn did not end it";
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), 0) << app.log().toStdString();
    for (qint64 helper : helpers) {
        EXPECT_TRUE(eventually([&] { return !std::filesystem::exists("/proc/" + std::to_string(helper)); }))
            << "helper " << helper;
    }
}

TEST_F(RumoAppTest, WithoutADisplayItSaysItNeedsAGraphicalSession) {
    QProcessEnvironment env = environment();
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    App app(env);
    ASSERT_TRUE(app.finished());
    EXPECT_EQ(app.process().exitCode(), 1);
    const QString said = app.log().trimmed();
    EXPECT_TRUE(said.startsWith("Rumo needs a graphical session: ")) << said.toStdString();
    EXPECT_FALSE(said.contains('\n')) << said.toStdString();
}

// The usage and the version need no display; an argument it does not know is refused in one line. Qt's
// own options still pass.
TEST_F(RumoAppTest, ItsCommandLineIsAnsweredWithoutADisplay) {
    QProcessEnvironment env = environment();
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    const struct {
        QStringList arguments;
        int status;
        QString out; // a pattern of the whole standard output
        QString err; // a pattern of the whole standard error
    } cases[] = {
        {{"--help"}, 0, R"(Usage: rumo \[--help \| --version\][\s\S]*--version[\s\S]*\n)", ""},
        {{"-platform", "offscreen", "-h"}, 0, R"(Usage: rumo [\s\S]*)", ""},
        {{"--version"}, 0, R"(rumo \d+\.\d+\.\d+\n)", ""},
        {{"--bogus"}, 2, "", R"(rumo: unknown option '--bogus' \(rumo --help lists the options\)\n)"},
        {{"--help=x"}, 2, "", R"(rumo: unknown option '--help=x'[^\n]*\n)"},
        {{"--display"}, 2, "", R"(rumo: option '--display' needs a value[^\n]*\n)"},
        {{"/home/me/Rumo.app"}, 2, "", R"(rumo: unexpected argument '/home/me/Rumo.app'[^\n]*\n)"},
        {{"-reverse", "--bad\nline"}, 2, "", R"(rumo: unknown option '--bad\?line'[^\n]*\n)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        App app(env, c.arguments);
        ASSERT_TRUE(app.finished());
        EXPECT_EQ(app.process().exitCode(), c.status);
        const QString out = QString::fromUtf8(app.process().readAllStandardOutput());
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(c.out)).match(out).hasMatch())
            << out.toStdString();
        EXPECT_TRUE(
            QRegularExpression(QRegularExpression::anchoredPattern(c.err)).match(app.log()).hasMatch())
            << app.log().toStdString();
    }
}

TEST_F(RumoAppTest, InAWaylandSessionItRunsThroughXWayland) {
    QProcessEnvironment env = environment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("WAYLAND_DISPLAY", "wayland-rumo-test"); // nothing answers there
    env.insert("XDG_SESSION_TYPE", "wayland");
    App app(env);
    ASSERT_NE(window(), 0u) << app.log().toStdString();
    ::kill(static_cast<pid_t>(app.pid()), SIGTERM);
    ASSERT_TRUE(app.finished());
    EXPECT_EQ(app.process().exitCode(), 0) << app.log().toStdString();
}

} // namespace
