#pragma once
// One value of the desktop portal's settings (org.freedesktop.portal.Settings): read without blocking, then
// followed through SettingChanged, and read again when the portal starts or stops.

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QDBusServiceWatcher;

namespace rumo::ui {

class PortalSetting : public QObject {
    Q_OBJECT

public:
    // Asks at once; until the portal answers, and whenever it cannot, value() is nothing.
    PortalSetting(QDBusConnection bus, QString group, QString key, QObject* parent = nullptr);

    const std::optional<QVariant>& value() const { return value_; }

    // Called after every change of value().
    std::function<void()> onChange;

    // The value inside however many variants the portal wrapped it in (Read adds one of its own).
    static QVariant unwrapped(QVariant value);

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void read();
    void set(std::optional<QVariant> value);

    QDBusConnection bus_;
    QString group_;
    QString key_;
    std::optional<QVariant> value_;
    QDBusServiceWatcher* watcher_ = nullptr;
    unsigned readNumber_ = 0; // only the newest read may answer
};

} // namespace rumo::ui
