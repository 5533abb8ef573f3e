#pragma once
// SIGTERM and SIGINT end the app the way its own quit does: the event loop returns, the delegate goes, the
// sampler stops and the helper is reaped. The handler only writes a byte to a pipe; the main thread reads
// it and quits there.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace rumo::app {

class QuitSignals : public QObject {
public:
    // Installs the handlers; `quit` runs on the main thread once per signal that arrives.
    explicit QuitSignals(std::function<void()> quit);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    bool installed() const { return notifier_ != nullptr; }

private:
    std::function<void()> quit_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace rumo::app
