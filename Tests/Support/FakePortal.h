/*
 * Plays a settings service on the connection it is given: start() registers a virtual object, and
 * calls to it reach answer(), which looks them up in settings_ by group and key. set() and
 * change() write that same table, so the next Read returns the new value, whether it was set
 * before or after start().
 */
#pragma once
// The desktop portal's Settings interface on a PrivateBus: Read answers from a table (wrapped in two
// variants, as the real Read does), change() updates the table and sends SettingChanged.

#include "Support/PrivateBus.h"

#include <QDBusVariant>

#include <map>
#include <utility>

namespace rumo::test {

class FakePortal {
public:
    static constexpr const char* service = "org.freedesktop.portal.Desktop";
    static constexpr const char* path = "/org/freedesktop/portal/desktop";
    static constexpr const char* interface = "org.freedesktop.portal.Settings";

    explicit FakePortal(QDBusConnection bus)
        : bus_(std::move(bus)) {}
    ~FakePortal() { stop(); }

    void set(const QString& group, const QString& key, const QVariant& value) {
        settings_[{group, key}] = value;
    }

    // Takes the portal's name on the bus; false when it could not.
    bool start() {
        // The object is registered before the name is claimed, so a client that sees the name
        // appear finds the object already there.
        started_ = bus_.registerVirtualObject(path, &object_) && bus_.registerService(service);
        return started_;
    }
    void stop() {
        // Clearing started_ below makes a second call do nothing, as when the destructor follows
        // an explicit stop().
        if (started_) {
            bus_.unregisterService(service);
            bus_.unregisterObject(path);
            started_ = false;
        }
    }

    void change(const QString& group, const QString& key, const QVariant& value) {
        set(group, key, value);
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, "SettingChanged");
        // The signal wraps the value in one variant, where a Read reply has two.
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        bus_.send(signal);
    }

private:
    QDBusMessage answer(const QDBusMessage& call) {
        const QList<QVariant> args = call.arguments();
        if (call.interface() != interface || call.member() != "Read" || args.size() != 2) {
            return call.createErrorReply(QDBusError::UnknownMethod, "no such method");
        }
        // find() rather than operator[], so asking for an unset key yields NotFound and adds no
        // empty entry.
        auto it = settings_.find({args[0].toString(), args[1].toString()});
        if (it == settings_.end()) {
            return call.createErrorReply("org.freedesktop.portal.Error.NotFound",
                                         "Requested setting not found");
        }
        return call.createReply(
            QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(it->second)))));
    }

    QDBusConnection bus_;
    std::map<std::pair<QString, QString>, QVariant> settings_;
    FakeDBusObject object_{[this](const QDBusMessage& call) { return answer(call); }};
    bool started_ = false;
};

} // namespace rumo::test
