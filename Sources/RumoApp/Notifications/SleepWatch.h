#pragma once
// Waking from sleep, as logind says it on the system bus: PrepareForSleep(false) from
// org.freedesktop.login1 at /org/freedesktop/login1, interface org.freedesktop.login1.Manager. Only the
// owner of that name is heard (the bus routes the signal by sender, and Qt checks it again), so another
// program on the bus cannot make the app think it woke. Without a system bus there is nothing to hear.
// Main thread.

#include <QDBusConnection>
#include <QObject>

#include <functional>

namespace rumo::app {

namespace login1 {
inline constexpr const char* service = "org.freedesktop.login1";
inline constexpr const char* path = "/org/freedesktop/login1";
inline constexpr const char* interface = "org.freedesktop.login1.Manager";
} // namespace login1

class SleepWatch : public QObject {
    Q_OBJECT

public:
    explicit SleepWatch(QDBusConnection systemBus);
    ~SleepWatch() override;
    SleepWatch(const SleepWatch&) = delete;
    SleepWatch& operator=(const SleepWatch&) = delete;

    std::function<void()> onWake;

    // Follows the signal; false when there is no bus or it would not.
    bool listen();

private slots:
    void prepareForSleep(bool sleeping);

private:
    QDBusConnection bus_;
    bool listening_ = false;
};

} // namespace rumo::app
