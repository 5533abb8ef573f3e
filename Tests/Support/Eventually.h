#pragma once
// Spinning the event loop until something happened, for suites whose answers arrive as events.

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace rumo::test {

// Runs the event loop until the condition holds or five seconds passed; says whether it held.
inline bool eventually(const std::function<bool()>& condition, int milliseconds = 5000) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace rumo::test
