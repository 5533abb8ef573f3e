/*
 * Subscribes to one bus signal and appends each received message to a list in arrival order.
 */
#include "Support/BusSignalSpy.h"

#include "Support/BusRoundTrip.h"

namespace rumo::test {

BusSignalSpy::BusSignalSpy(QDBusConnection connection, const QString& service, const QString& path,
                           const QString& interface, const QString& member) {
    // Order matters: the ping must follow connect() to confirm its match rule; a failed connect()
    // skips the ping and leaves following_ false.
    following_ = connection.connect(service, path, interface, member, this, SLOT(received(QDBusMessage))) &&
                 roundTrip(connection);
}

void BusSignalSpy::received(const QDBusMessage& message) {
    messages_.push_back(message);
}

} // namespace rumo::test
