/*
 * Keeps the latest answer of a D-Bus service in value_ without blocking. start() and every new
 * owner trigger read(), while a lost owner or a pushed signal value goes straight to set(), which
 * calls onChange only on a difference. Each of these paths raises readNumber_, so a reply that was
 * overtaken is dropped.
 */
#include "RumoUI/Theme/BusValue.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace rumo::ui {

namespace {

constexpr int readTimeoutMs = 2000;

} // namespace

BusValue::BusValue(QDBusConnection bus, QString service, QDBusMessage readCall, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
    , service_(std::move(service))
    , readCall_(std::move(readCall)) {}

QVariant BusValue::unwrapped(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

void BusValue::start() {
    if (!bus_.isConnected()) {
        return;
    }
    auto* watcher = new QDBusServiceWatcher(service_, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                if (owner.isEmpty()) {
                    // Retires a read still in flight, so its late reply cannot bring a value back
                    // after the owner left.
                    ++readNumber_;
                    set(std::nullopt);
                } else {
                    read();
                }
            });
    read();
}

void BusValue::pushed(const QVariant& value) {
    ++readNumber_;
    set(unwrapped(value));
}

void BusValue::read() {
    unsigned number = ++readNumber_;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(readCall_, readTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, number](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        // With reads 3 and 4 both under way readNumber_ is 4, so the reply to 3 is ignored
        // whichever arrives first.
        if (number != readNumber_) {
            return;
        }
        QDBusPendingReply<QDBusVariant> reply = *done;
        set(reply.isError() ? std::nullopt : std::optional<QVariant>(unwrapped(reply.value().variant())));
    });
}

void BusValue::set(std::optional<QVariant> value) {
    if (value == value_) {
        return;
    }
    value_ = std::move(value);
    if (onChange) {
        onChange();
    }
}

} // namespace rumo::ui
