#pragma once
// The app on the session bus: the name whose owner is the one running copy, and the path and interface of
// the signals a second copy or a command line sends it ("show" with an optional text, "size" with a text,
// and the others the environment handling adds). The running copy also answers the desktop's
// org.freedesktop.Application Activate at the same path, a launcher's way of opening it again.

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

    // The first argument when it is a text; a missing or other argument gives none.
    std::function<void(std::optional<QString>)> onShow = [](std::optional<QString>) {};
    std::function<void(std::optional<QString>)> onSize = [](std::optional<QString>) {};
    std::function<void()> onActivate = [] {};

    // Follows the signals and exports the object; false when the bus took neither.
    bool listen();
    // Follows one more signal of the app's interface with a slot of `receiver` taking a QDBusMessage.
    bool follow(const QString& signal, QObject* receiver, const char* slot);

    QDBusConnection& connection() { return connection_; }

    static std::optional<QString> textArgument(const QDBusMessage& message);

public slots:
    void show(const QDBusMessage& message);
    void size(const QDBusMessage& message);

private:
    QDBusConnection connection_;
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
