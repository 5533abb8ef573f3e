#include "RumoApp/App/AppBus.h"

namespace rumo::app {
namespace {

struct Followed {
    const char* member;
    const char* slot;
};

// SLOT() names as the connection wants them: the signal's arguments handed over as the message.
const Followed followed[] = {
    {"show", SLOT(show(QDBusMessage))}, {"toggle", SLOT(toggle())}, {"quit", SLOT(quit())},
    {"size", SLOT(size(QDBusMessage))}, {"update", SLOT(update())},
};

} // namespace

AppBus::AppBus(QDBusConnection connection)
    : connection_(std::move(connection)) {}

AppBus::~AppBus() {
    // The connection outlives this object (the session bus is the process's), so its rules must go too.
    if (following_) {
        for (const Followed& signal : followed) {
            connection_.disconnect(QString(), QString::fromLatin1(bus::path),
                                   QString::fromLatin1(bus::interface), QString::fromLatin1(signal.member),
                                   this, signal.slot);
        }
    }
    if (exported_) {
        connection_.unregisterObject(QString::fromLatin1(bus::path));
    }
}

bool AppBus::listen() {
    if (!connection_.isConnected()) {
        return false;
    }
    for (const Followed& signal : followed) {
        following_ |= connection_.connect(QString(), QString::fromLatin1(bus::path),
                                          QString::fromLatin1(bus::interface),
                                          QString::fromLatin1(signal.member), this, signal.slot);
    }
    new ApplicationAdaptor(this);
    exported_ = connection_.registerObject(QString::fromLatin1(bus::path), this);
    return following_ || exported_;
}

std::optional<QString> AppBus::textArgument(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.isEmpty() || arguments.first().metaType().id() != QMetaType::QString) {
        return std::nullopt;
    }
    return arguments.first().toString();
}

void AppBus::show(const QDBusMessage& message) {
    onShow(textArgument(message));
}

void AppBus::toggle() {
    onToggle();
}

void AppBus::quit() {
    onQuit();
}

void AppBus::size(const QDBusMessage& message) {
    onSize(textArgument(message));
}

void AppBus::update() {
    onUpdate();
}

ApplicationAdaptor::ApplicationAdaptor(AppBus* bus)
    : QDBusAbstractAdaptor(bus)
    , bus_(bus) {}

void ApplicationAdaptor::Activate(const QVariantMap&) {
    bus_->onActivate();
}

} // namespace rumo::app
