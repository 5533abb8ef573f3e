#pragma once
// The app on the session bus: the name whose owner is the one running copy, and the requests a second copy
// or the command line sends it, as signals at /dev/rumo/app, interface dev.rumo.app, from any sender:
//
//   show    optional text: the bundle path of a second copy; none when the command line asks
//   toggle  shows the panel, or hides it even when covered
//   quit
//   size    text such as "640x480": a width and a height in points
//   update  checks for an update at once and installs what it finds
//
// A show or size whose first argument is not text arrives as none (the size request then does nothing);
// extra arguments are ignored. The running copy also answers the desktop's org.freedesktop.Application
// Activate at the same path, a launcher's way of opening it again. Main thread: the callbacks run on the
// event loop, once per turn at most for each kind of request (RequestBurst), after the turn's requests.

#include "RumoApp/App/RequestBurst.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace rumo::app {

namespace bus {
inline constexpr const char* name = "dev.rumo.app";
inline constexpr const char* path = "/dev/rumo/app";
inline constexpr const char* interface = "dev.rumo.app";
} // namespace bus

class AppBus : public QObject {
    Q_OBJECT

public:
    explicit AppBus(QDBusConnection connection);
    ~AppBus() override;
    AppBus(const AppBus&) = delete;
    AppBus& operator=(const AppBus&) = delete;

    std::function<void(std::optional<QString>)> onShow = [](std::optional<QString>) {};
    std::function<void()> onToggle = [] {};
    std::function<void()> onQuit = [] {};
    std::function<void(std::optional<QString>)> onSize = [](std::optional<QString>) {};
    std::function<void()> onUpdate = [] {};
    std::function<void()> onActivate = [] {};

    // Follows the five signals and exports the object; false when the bus took none of it.
    bool listen();

    QDBusConnection& connection() { return connection_; }

    // The first argument when it is a text; none for a missing or other argument.
    static std::optional<QString> textArgument(const QDBusMessage& message);

    // Takes one request into this turn's burst.
    void hear(RequestBurst::Kind kind, std::optional<QString> text = std::nullopt);

    // While held, requests are kept, folded as in one turn, and acted on at release: the app listens from
    // its first turn, before the panel they act on exists, so nothing sent during the start is lost.
    void hold();
    void release();

private slots:
    void show(const QDBusMessage& message);
    void toggle();
    void quit();
    void size(const QDBusMessage& message);
    void update();

private:
    void act();

    QDBusConnection connection_;
    bool following_ = false;
    bool exported_ = false;
    bool held_ = false;
    RequestBurst burst_;
};

// org.freedesktop.Application on the app's object: Activate is the desktop's "open it again".
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationAdaptor(AppBus* bus);

public slots:
    void Activate(const QVariantMap& platformData);

private:
    AppBus* bus_;
};

} // namespace rumo::app
