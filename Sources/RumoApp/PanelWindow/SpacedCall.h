#pragma once
// One call for a burst of requests: the callback runs once the events queued in this turn of the event loop
// are handled, however many asked in it, and at most once per gap. A request after a quiet spell is answered
// in the same turn; under a flood the answers come one gap apart, the last request always answered.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace rumo::app {

class SpacedCall : public QObject {
public:
    SpacedCall(std::chrono::milliseconds gap, std::function<void()> call);

    void request();
    bool pending() const { return timer_.isActive(); }

private:
    std::chrono::milliseconds gap_;
    std::function<void()> call_;
    QTimer timer_;
    std::chrono::steady_clock::time_point last_;
};

} // namespace rumo::app
