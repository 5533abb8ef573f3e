/*
 * Tracks the daemon's ActiveProfile property through the standard D-Bus properties interface. The
 * constructor connects to PropertiesChanged before start() sends the first Get, and later signals
 * either push the new value or trigger another read. active() hands the result out only when it is
 * a string.
 */
#include "RumoUI/Theme/PowerProfile.h"

#include <QDBusArgument>

namespace rumo::ui {

namespace {

const QString service = QStringLiteral("net.hadess.PowerProfiles");
const QString path = QStringLiteral("/net/hadess/PowerProfiles");
const QString profilesInterface = QStringLiteral("net.hadess.PowerProfiles");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString activeProfile = QStringLiteral("ActiveProfile");

QDBusMessage readCall() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, propertiesInterface, QStringLiteral("Get"));
    call << profilesInterface << activeProfile;
    return call;
}

} // namespace

PowerProfile::PowerProfile(QDBusConnection bus, QObject* parent)
    : BusValue(std::move(bus), service, readCall(), parent) {
    if (bus_.isConnected()) {
        bus_.connect(service, path, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                     SLOT(propertiesChanged(QDBusMessage)));
    }
    start();
}

std::optional<QString> PowerProfile::active() const {
    // A value of another type counts as no profile; it is not converted to text.
    if (const auto& profile = value(); profile && profile->typeId() == QMetaType::QString) {
        return profile->toString();
    }
    return std::nullopt;
}

void PowerProfile::propertiesChanged(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    // The three arguments are the interface name, a map of new values and a list of invalidated
    // names.
    if (args.size() != 3 || args[0].toString() != profilesInterface) {
        return;
    }
    const auto changed = qdbus_cast<QVariantMap>(args[1]);
    if (auto it = changed.find(activeProfile); it != changed.end()) {
        pushed(*it);
    } else if (qdbus_cast<QStringList>(args[2]).contains(activeProfile)) {
        // An invalidated name comes without its value, so it has to be fetched again.
        read();
    }
}

} // namespace rumo::ui
