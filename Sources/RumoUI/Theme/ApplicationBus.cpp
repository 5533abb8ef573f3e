/*
 * Hands out Qt's shared session or system bus once an application object exists, and an
 * unconnected named connection before that.
 */
#include "RumoUI/Theme/ApplicationBus.h"

#include <QCoreApplication>

namespace rumo::ui {

QDBusConnection applicationBus(QDBusConnection::BusType type) {
    if (!QCoreApplication::instance()) {
        return QDBusConnection(QStringLiteral("rumo-no-bus"));
    }
    return type == QDBusConnection::SystemBus ? QDBusConnection::systemBus() : QDBusConnection::sessionBus();
}

} // namespace rumo::ui
