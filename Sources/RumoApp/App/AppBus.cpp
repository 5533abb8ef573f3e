/*
 * Turns D-Bus signals and the exported Activate call into callbacks, by way of a burst that
 * gathers requests. Each slot files its request through hear(), and act() runs later from the
 * event loop to empty the burst in one pass. While held, requests stay in the burst until
 * release() schedules another pass. The callbacks must be set before act() has a request to
 * dispatch.
 */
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
    // The empty service name accepts a signal from any sender. One successful match is enough to
    // set the flag, and the destructor then disconnects the whole table.
    for (const Followed& signal : followed) {
        following_ |= connection_.connect(QString(), QString::fromLatin1(bus::path),
                                          QString::fromLatin1(bus::interface),
                                          QString::fromLatin1(signal.member), this, signal.slot);
    }
    // The adaptor is a child of this object, which deletes it. It has to exist before
    // registerObject, whose default options export the adaptors found on the object.
    new ApplicationAdaptor(this);
    exported_ = connection_.registerObject(QString::fromLatin1(bus::path), this);
    // Either route is enough: if the path cannot be registered, signals still arrive, and the
    // reverse.
    return following_ || exported_;
}

// Nothing for a missing or non-string first argument, while an empty string is passed on as text;
// further arguments are ignored.
std::optional<QString> AppBus::textArgument(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.isEmpty() || arguments.first().metaType().id() != QMetaType::QString) {
        return std::nullopt;
    }
    return arguments.first().toString();
}

void AppBus::hear(RequestBurst::Kind kind, std::optional<QString> text) {
    if (burst_.add(kind, std::move(text))) {
        // Queued behind the requests already delivered, so the burst they make is acted on once.
        QMetaObject::invokeMethod(this, &AppBus::act, Qt::QueuedConnection);
    }
}

void AppBus::hold() {
    held_ = true;
}

// A pass queued before or during the hold may already have run and returned early, so waiting
// requests need a new one. It is queued, so no callback runs inside release().
void AppBus::release() {
    held_ = false;
    if (!burst_.empty()) {
        QMetaObject::invokeMethod(this, &AppBus::act, Qt::QueuedConnection);
    }
}

void AppBus::act() {
    using Kind = RequestBurst::Kind;
    // Checked before take(), so the requests stay in the burst instead of being lost.
    if (held_) {
        return;
    }
    for (RequestBurst::Action& action : burst_.take()) {
        switch (action.kind) {
        case Kind::show:
            onShow(std::move(action.text));
            break;
        case Kind::toggle:
            onToggle();
            break;
        case Kind::quit:
            onQuit();
            break;
        case Kind::size:
            onSize(std::move(action.text));
            break;
        case Kind::update:
            onUpdate();
            break;
        case Kind::activate:
            onActivate();
            break;
        }
    }
}

void AppBus::show(const QDBusMessage& message) {
    hear(RequestBurst::Kind::show, textArgument(message));
}

void AppBus::toggle() {
    hear(RequestBurst::Kind::toggle);
}

void AppBus::quit() {
    hear(RequestBurst::Kind::quit);
}

void AppBus::size(const QDBusMessage& message) {
    hear(RequestBurst::Kind::size, textArgument(message));
}

void AppBus::update() {
    hear(RequestBurst::Kind::update);
}

ApplicationAdaptor::ApplicationAdaptor(AppBus* bus)
    : QDBusAbstractAdaptor(bus)
    , bus_(bus) {}

void ApplicationAdaptor::Activate(const QVariantMap&) {
    bus_->hear(RequestBurst::Kind::activate);
}

} // namespace rumo::app
