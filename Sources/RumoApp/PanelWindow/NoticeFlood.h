#pragma once
// A flood of one kind of the server's notices for a window. Another client mapping and unmapping a window
// over the panel as fast as the server lets it sends some 180,000 visibility and expose notices a second,
// and Qt's reading and dispatching of them costs most of a core however little is done with each. Past a
// rate no desktop comes near, the window stops asking for that kind for a pause, then asks again and is
// told so (`onResume`), to take what it missed as unknown: repaint whole, count itself uncovered.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>

namespace rumo::app {

class NoticeFlood : public QObject {
public:
    static constexpr int limit = 2000; // notices within one span
    static constexpr std::chrono::milliseconds span{100};
    static constexpr std::chrono::milliseconds pause{1000};

    // `stop` and `resume` change what the window asks the server for.
    NoticeFlood(std::function<void()> stop, std::function<void()> resume);

    // One notice; false while paused, when the caller should drop it (one already queued before the stop).
    bool heard();
    bool paused() const { return pause_.isActive(); }

private:
    std::function<void()> stop_;
    std::function<void()> resume_;
    QTimer pause_;
    std::chrono::steady_clock::time_point spanStart_;
    int count_ = 0;
};

} // namespace rumo::app
