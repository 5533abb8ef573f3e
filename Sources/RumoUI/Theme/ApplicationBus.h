#pragma once
// The session or system bus, or a disconnected connection when there is no application object yet: a bus
// connection made before it misbehaves, and a disconnected one asks nothing.

#include <QDBusConnection>

namespace rumo::ui {

QDBusConnection applicationBus(QDBusConnection::BusType type);

} // namespace rumo::ui
