#pragma once
// Waiting for the event loop in Qt suites: signals, timers and file-system notices arrive only while it runs.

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

// Runs the event loop for that long, for checking that something does not happen.
inline void runFor(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

} // namespace rumo::test
