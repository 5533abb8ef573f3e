/*
 * Follows one setting, named by group and key, through the desktop portal. The constructor
 * subscribes to SettingChanged before start() watches the service and reads, so a change made in
 * between is not missed. Matching signals go to pushed(), which overrides a read in flight.
 */
#include "RumoUI/Theme/PortalSetting.h"

namespace rumo::ui {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

QDBusMessage readCall(const QString& group, const QString& key) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    call << group << key;
    return call;
}

} // namespace

PortalSetting::PortalSetting(QDBusConnection bus, QString group, QString key, QObject* parent)
    : BusValue(std::move(bus), portalService, readCall(group, key), parent)
    , group_(std::move(group))
    , key_(std::move(key)) {
    if (bus_.isConnected()) {
        bus_.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                     SLOT(settingChanged(QDBusMessage)));
    }
    start();
}

void PortalSetting::settingChanged(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    // The signal is shared by all the portal's settings, so group and key pick out this one.
    if (args.size() == 3 && args[0].toString() == group_ && args[1].toString() == key_) {
        pushed(args[2]);
    }
}

} // namespace rumo::ui
