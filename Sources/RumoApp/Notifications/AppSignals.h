#pragma once
// The requests a second copy or the command line sends the running copy: signals on the session bus at
// /dev/rumo/app, interface dev.rumo.app, from any sender.
//
//   show    optional text: the bundle path of a second copy; none when the command line asks
//   toggle  shows the panel, or hides it even when covered
//   quit
//   size    text such as "640x480": a width and a height in points
//   update  checks for an update at once and installs what it finds
//
// A show or size whose first argument is not text arrives as none (the size request then does nothing).
// Main thread: the callbacks run on the event loop.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace rumo::app {

namespace appBus {
inline constexpr const char* name = "dev.rumo.app";
inline constexpr const char* path = "/dev/rumo/app";
inline constexpr const char* interface = "dev.rumo.app";
} // namespace appBus

class AppSignals : public QObject {
    Q_OBJECT

public:
    explicit AppSignals(QDBusConnection connection);
    ~AppSignals() override;
    AppSignals(const AppSignals&) = delete;
    AppSignals& operator=(const AppSignals&) = delete;

    std::function<void(std::optional<QString>)> onShow;
    std::function<void()> onToggle;
    std::function<void()> onQuit;
    std::function<void(std::optional<QString>)> onSize;
    std::function<void()> onUpdate;

    // Follows the five signals; false when the bus followed none of them.
    bool listen();

    // The first argument when it is a text; none for a missing or other argument.
    static std::optional<QString> textArgument(const QDBusMessage& message);

private slots:
    void show(const QDBusMessage& message);
    void toggle();
    void quit();
    void size(const QDBusMessage& message);
    void update();

private:
    QDBusConnection connection_;
    bool listening_ = false;
};

} // namespace rumo::app
