#include "RumoUI/Theme/PowerProfile.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace rumo::ui {

namespace {

const QString service = QStringLiteral("net.hadess.PowerProfiles");
const QString path = QStringLiteral("/net/hadess/PowerProfiles");
const QString profilesInterface = QStringLiteral("net.hadess.PowerProfiles");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString activeProfile = QStringLiteral("ActiveProfile");
constexpr int readTimeoutMs = 2000;

} // namespace

PowerProfile::PowerProfile(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus)) {
    if (!bus_.isConnected()) {
        return;
    }
    bus_.connect(service, path, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                 SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    watcher_ = new QDBusServiceWatcher(service, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                if (owner.isEmpty()) {
                    ++readNumber_;
                    set(std::nullopt);
                } else {
                    read();
                }
            });
    read();
}

void PowerProfile::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                     const QStringList& invalidated) {
    if (interface != profilesInterface) {
        return;
    }
    if (auto it = changed.find(activeProfile); it != changed.end()) {
        ++readNumber_; // a read still on its way would bring an older value
        set(it->toString());
    } else if (invalidated.contains(activeProfile)) {
        read();
    }
}

void PowerProfile::read() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, propertiesInterface, QStringLiteral("Get"));
    call << profilesInterface << activeProfile;
    unsigned number = ++readNumber_;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, readTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, number](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        if (number != readNumber_) {
            return;
        }
        QDBusPendingReply<QDBusVariant> reply = *done;
        set(reply.isError() ? std::nullopt : std::optional<QString>(reply.value().variant().toString()));
    });
}

void PowerProfile::set(std::optional<QString> active) {
    if (active == active_) {
        return;
    }
    active_ = std::move(active);
    if (onChange) {
        onChange();
    }
}

} // namespace rumo::ui
