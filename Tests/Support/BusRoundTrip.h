#pragma once
// Waits until the bus has handled everything sent so far on a connection: the daemon answers in order, so
// once it answered a ping, an earlier match rule (a signal followed by connect()) is in force. Without it a
// signal sent at once from another connection may pass before the rule and be lost.

#include <QDBusConnection>
#include <QDBusMessage>

namespace rumo::test {

inline bool roundTrip(QDBusConnection& connection) {
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    return connection.call(ping, QDBus::BlockWithGui, 5000).type() == QDBusMessage::ReplyMessage;
}

} // namespace rumo::test
