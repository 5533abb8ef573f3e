#pragma once
// SIGTERM and SIGINT end the app the way its own quit does: the event loop returns, the delegate goes, the
// sampler stops and the helper is reaped. The handler only writes a byte to a pipe; the main thread reads
// it and quits there.
//
// A main thread held up in one long turn of its loop (a flood of another client's events, a stuck call)
// would read that byte only once the turn ends, so a watchdog thread hears the signal too: if this object
// is not gone `grace` after it, the process ends with _exit(0) at once. Nothing is cleaned up then that the
// system does not clean: the helper reads the end of its input and exits, the bus name goes with the
// connection; only remembered values not yet written (the panel frame of the last second) are lost.

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QSocketNotifier;

namespace rumo::app {

class QuitSignals : public QObject {
public:
    static constexpr std::chrono::milliseconds defaultGrace{1000};

    // Installs the handlers; `quit` runs on the main thread once per signal that arrives.
    explicit QuitSignals(std::function<void()> quit, std::chrono::milliseconds grace = defaultGrace);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    bool installed() const { return notifier_ != nullptr; }

private:
    void watch(int readEnd, std::chrono::milliseconds grace);

    std::function<void()> quit_;
    std::unique_ptr<QSocketNotifier> notifier_;
    int watchdogRead_ = -1;
    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool ending_ = false; // set by the destructor: the orderly end got this far
};

} // namespace rumo::app
