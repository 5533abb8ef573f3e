#pragma once
// power-profiles-daemon's active profile on the system bus: read without blocking, followed through
// PropertiesChanged, and read again when the daemon starts or stops.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QDBusServiceWatcher;

namespace rumo::ui {

class PowerProfile : public QObject {
    Q_OBJECT

public:
    explicit PowerProfile(QDBusConnection bus, QObject* parent = nullptr);

    // "power-saver", "balanced", "performance"; nothing without the daemon.
    const std::optional<QString>& active() const { return active_; }

    // Called after every change of active().
    std::function<void()> onChange;

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated);

private:
    void read();
    void set(std::optional<QString> active);

    QDBusConnection bus_;
    std::optional<QString> active_;
    QDBusServiceWatcher* watcher_ = nullptr;
    unsigned readNumber_ = 0; // only the newest read may answer
};

} // namespace rumo::ui
