/*
 * Subscribes to one logind signal and passes its false value on as onWake; the destructor ends the
 * subscription with the same arguments, and only if listen succeeded.
 */
#include "RumoApp/Notifications/SleepWatch.h"

namespace rumo::app {

SleepWatch::SleepWatch(QDBusConnection systemBus)
    : bus_(std::move(systemBus)) {}

SleepWatch::~SleepWatch() {
    if (listening_) {
        bus_.disconnect(QString::fromLatin1(login1::service), QString::fromLatin1(login1::path),
                        QString::fromLatin1(login1::interface), QStringLiteral("PrepareForSleep"), this,
                        SLOT(prepareForSleep(bool)));
    }
}

bool SleepWatch::listen() {
    if (!bus_.isConnected()) {
        return false;
    }
    listening_ = bus_.connect(QString::fromLatin1(login1::service), QString::fromLatin1(login1::path),
                              QString::fromLatin1(login1::interface), QStringLiteral("PrepareForSleep"), this,
                              SLOT(prepareForSleep(bool)));
    return listening_;
}

void SleepWatch::prepareForSleep(bool sleeping) {
    // The signal comes twice per sleep, with true before it and false after it; the first is
    // ignored.
    if (!sleeping && onWake) {
        onWake();
    }
}

} // namespace rumo::app
