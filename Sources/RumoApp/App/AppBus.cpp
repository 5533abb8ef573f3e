/*
 * Connects the app's D-Bus signals to callbacks that the object's owner sets. listen() routes
 * "show" and "size" through follow() to the slots, which unpack the text and call onShow or
 * onSize; Activate comes in through the adaptor and ends in onActivate.
 */
#include "RumoApp/App/AppBus.h"

namespace rumo::app {

AppBus::AppBus(QDBusConnection connection)
    : connection_(std::move(connection)) {}

bool AppBus::listen() {
    if (!connection_.isConnected()) {
        return false;
    }
    const bool shows = follow(QStringLiteral("show"), this, SLOT(show(QDBusMessage)));
    const bool sizes = follow(QStringLiteral("size"), this, SLOT(size(QDBusMessage)));
    // The QObject parent owns the adaptor, and registerObject() exports adaptors by default, which
    // is how Activate reaches the bus.
    new ApplicationAdaptor(this);
    const bool exported = connection_.registerObject(QString::fromLatin1(bus::path), this);
    return shows || sizes || exported;
}

bool AppBus::follow(const QString& signal, QObject* receiver, const char* slot) {
    // The empty service name accepts the signal from any sender.
    return connection_.connect(QString(), QString::fromLatin1(bus::path), QString::fromLatin1(bus::interface),
                               signal, receiver, slot);
}

std::optional<QString> AppBus::textArgument(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    // The type must match exactly, so the number 640 gives none rather than "640".
    if (arguments.isEmpty() || arguments.first().metaType().id() != QMetaType::QString) {
        return std::nullopt;
    }
    return arguments.first().toString();
}

void AppBus::show(const QDBusMessage& message) {
    onShow(textArgument(message));
}

void AppBus::size(const QDBusMessage& message) {
    onSize(textArgument(message));
}

ApplicationAdaptor::ApplicationAdaptor(AppBus* bus)
    : QDBusAbstractAdaptor(bus)
    , bus_(bus) {}

void ApplicationAdaptor::Activate(const QVariantMap&) {
    bus_->onActivate();
}

} // namespace rumo::app
