/*
 * Settles which copy of the app runs and lets the other pass its request on. claimInstance()
 * leaves the decision to the bus daemon, which grants the name to one connection. forwardShow()
 * broadcasts the request, so it does not learn who listened.
 */
#include "RumoApp/App/SingleInstance.h"

#include "RumoApp/App/AppBus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace rumo::app {

InstanceClaim claimInstance(QDBusConnection connection) {
    if (!connection.isConnected() || !connection.interface()) {
        return InstanceClaim::noBus;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        connection.interface()->registerService(QString::fromLatin1(bus::name),
                                                QDBusConnectionInterface::DontQueueService,
                                                QDBusConnectionInterface::DontAllowReplacement);
    // A failed call says nothing about another owner, so it counts as having no bus.
    if (!reply.isValid()) {
        return InstanceClaim::noBus;
    }
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? InstanceClaim::owned
                                                                        : InstanceClaim::elsewhere;
}

bool forwardShow(QDBusConnection connection, const QString& bundlePath) {
    QDBusMessage show = QDBusMessage::createSignal(
        QString::fromLatin1(bus::path), QString::fromLatin1(bus::interface), QStringLiteral("show"));
    show << bundlePath;
    // send() only queues the message; a process that exited now could lose it.
    if (!connection.send(show)) {
        return false;
    }
    // Messages leave in order, so an answered call behind the signal means the signal has left too.
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    // Blocks for up to 5000 ms. The daemon itself replies, so true does not mean a running copy
    // acted on the signal.
    return connection.call(ping, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

} // namespace rumo::app
