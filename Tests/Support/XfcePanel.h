#pragma once
// xfce4-panel as a tray host for the tests: xfconfd and the panel on a private session bus, in a temporary
// HOME with the panel's default configuration (which skips its first-run dialog) minus the clock, so
// nothing but the tray changes in the bar. Its place is the top of the screen. Qt suites on an X server.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <linux/close_range.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>

namespace rumo::test {

inline constexpr const char* panelDefaults = "/etc/xdg/xfce4/panel/default.xml";
inline constexpr const char* xfconfd = "/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd";

// xfconfd and xfce4-panel on the private bus; both ended with the scope.
class XfcePanel {
public:
    // xfce4-panel, xfconfd and the panel's default configuration are all there.
    static bool installed() {
        return !QStandardPaths::findExecutable("xfce4-panel").isEmpty() && std::filesystem::exists(xfconfd) &&
               std::filesystem::exists(panelDefaults);
    }

    // The StatusNotifierItems the tray's watcher lists (a service name, or a connection and a path).
    static QStringList registeredItems(QDBusConnection& bus) {
        QDBusMessage get =
            QDBusMessage::createMethodCall("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                           "org.freedesktop.DBus.Properties", "Get");
        get << QString("org.kde.StatusNotifierWatcher") << QString("RegisteredStatusNotifierItems");
        const QDBusMessage reply = bus.call(get, QDBus::BlockWithGui, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return {};
        }
        return reply.arguments().first().value<QDBusVariant>().variant().toStringList();
    }

    XfcePanel(const QString& busAddress, const std::filesystem::path& home) {
        std::filesystem::path channels = home / ".config/xfce4/xfconf/xfce-perchannel-xml";
        std::filesystem::create_directories(channels);
        // Without the clock (plugin 12), so nothing but the item changes in the bar while the test runs.
        QFile defaults(panelDefaults);
        QFile copy(QString::fromStdString((channels / "xfce4-panel.xml").string()));
        if (defaults.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly)) {
            copy.write(defaults.readAll().replace("<value type=\"int\" value=\"12\"/>", ""));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        environment.insert("HOME", QString::fromStdString(home.string()));
        environment.remove("SESSION_MANAGER");
        const QString log = QString::fromStdString((home / "xfce.log").string());
        for (QProcess* process : {&settings_, &panel_}) {
            process->setProcessEnvironment(environment);
            // Neither they nor the plugin wrappers the panel starts may hold the test runner's descriptors:
            // a leftover holding its output pipe keeps the whole run waiting. So their output goes to a
            // file, and each leads a process group of its own, which the scope's end takes down whole.
            process->setStandardOutputFile(QProcess::nullDevice());
            process->setStandardErrorFile(log, QIODevice::Append);
            process->setChildProcessModifier([] {
                ::setpgid(0, 0);
                ::prctl(PR_SET_PDEATHSIG, SIGTERM);
                ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
            });
        }
        settings_.start(xfconfd, {});
        // Bare Xvfb has no window manager for the panel to wait for.
        panel_.start("xfce4-panel", {"--disable-wm-check"});
        groups_ = {static_cast<pid_t>(panel_.processId()), static_cast<pid_t>(settings_.processId())};
    }
    ~XfcePanel() {
        for (QProcess* process : {&panel_, &settings_}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000)) {
                    process->kill();
                    process->waitForFinished(5000);
                }
            }
        }
        // The plugin wrappers, should they outlive the panel.
        for (pid_t group : groups_) {
            if (group > 0) {
                ::kill(-group, SIGKILL);
            }
        }
    }

private:
    QProcess settings_;
    QProcess panel_;
    std::array<pid_t, 2> groups_{};
};

} // namespace rumo::test
