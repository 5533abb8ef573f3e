/*
 * Turns five session bus signals into calls of the owner's callbacks. One table drives both
 * connecting and disconnecting, so the two stay matched. Each slot looks up its callback when the
 * signal arrives, so a callback may be set before or after listen, and an unset one drops the
 * request.
 */
#include "RumoApp/Notifications/AppSignals.h"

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

AppSignals::AppSignals(QDBusConnection connection)
    : connection_(std::move(connection)) {}

AppSignals::~AppSignals() {
    if (listening_) {
        for (const Followed& signal : followed) {
            connection_.disconnect(QString(), QString::fromLatin1(appBus::path),
                                   QString::fromLatin1(appBus::interface), QString::fromLatin1(signal.member),
                                   this, signal.slot);
        }
    }
}

bool AppSignals::listen() {
    if (!connection_.isConnected()) {
        return false;
    }
    bool any = false;
    for (const Followed& signal : followed) {
        // The empty service name accepts any sender. The |= always evaluates its right side, so
        // the remaining signals are still connected after a first success, and one accepted signal
        // is enough to make the result true.
        any |= connection_.connect(QString(), QString::fromLatin1(appBus::path),
                                   QString::fromLatin1(appBus::interface), QString::fromLatin1(signal.member),
                                   this, signal.slot);
    }
    listening_ = any;
    return any;
}

std::optional<QString> AppSignals::textArgument(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    // isEmpty is tested first because first() needs an element. The type is tested because
    // toString would also convert a number: an int 5 would arrive as the text "5" instead of none.
    if (arguments.isEmpty() || arguments.first().metaType().id() != QMetaType::QString) {
        return std::nullopt;
    }
    return arguments.first().toString();
}

void AppSignals::show(const QDBusMessage& message) {
    if (onShow) {
        onShow(textArgument(message));
    }
}

void AppSignals::toggle() {
    if (onToggle) {
        onToggle();
    }
}

void AppSignals::quit() {
    if (onQuit) {
        onQuit();
    }
}

void AppSignals::size(const QDBusMessage& message) {
    if (onSize) {
        onSize(textArgument(message));
    }
}

void AppSignals::update() {
    if (onUpdate) {
        onUpdate();
    }
}

} // namespace rumo::app
