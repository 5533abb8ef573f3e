#include "RumoUI/Theme/PortalSetting.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace rumo::ui {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
constexpr int readTimeoutMs = 2000;

} // namespace

PortalSetting::PortalSetting(QDBusConnection bus, QString group, QString key, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
    , group_(std::move(group))
    , key_(std::move(key)) {
    if (!bus_.isConnected()) {
        return;
    }
    bus_.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                 SLOT(settingChanged(QString, QString, QDBusVariant)));
    watcher_ = new QDBusServiceWatcher(portalService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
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

QVariant PortalSetting::unwrapped(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

void PortalSetting::settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    if (group == group_ && key == key_) {
        ++readNumber_; // a read still on its way would bring an older value
        set(unwrapped(value.variant()));
    }
}

void PortalSetting::read() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    call << group_ << key_;
    unsigned number = ++readNumber_;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, readTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, number](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        if (number != readNumber_) {
            return;
        }
        QDBusPendingReply<QDBusVariant> reply = *done;
        if (reply.isError()) {
            set(std::nullopt);
        } else {
            set(unwrapped(reply.value().variant()));
        }
    });
}

void PortalSetting::set(std::optional<QVariant> value) {
    if (value == value_) {
        return;
    }
    value_ = std::move(value);
    if (onChange) {
        onChange();
    }
}

} // namespace rumo::ui
