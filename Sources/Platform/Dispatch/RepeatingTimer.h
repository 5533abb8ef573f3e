#pragma once
// A timer whose handler runs on a SerialQueue: first at `start`, then at start + k * interval. Deadlines
// never drift with late handlers; periods missed while the queue was busy or the clock jumped fire once.
// Like its queue's blocks, invocations never overlap.
//
// The handler is never copied: its captures are destroyed by the call that lets it go (setHandler,
// cancel, the destructor) on the thread that makes it. Called from another thread while the handler runs,
// that call first waits for it to return, so the handler must never wait for a thread that may cancel,
// replace or destroy its timer. Called by the handler itself, the captures go on the queue once it
// returns. An exception the handler lets out ends the program, as a block's does (SerialQueue.h).

#include "Platform/Dispatch/SerialQueue.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace rumo::sys {

namespace dispatch {
struct TimerState;
}

class RepeatingTimer {
public:
    // Bound to `queue`, which must outlive it. Starts suspended and unscheduled.
    explicit RepeatingTimer(SerialQueue& queue);
    // Cancels.
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

    // `start` is on the queue's clock (nanoseconds); an interval of 0 fires once. The leeway becomes the
    // worker's timer slack, letting the kernel coalesce wake-ups.
    void schedule(std::uint64_t start, std::chrono::nanoseconds interval, std::chrono::nanoseconds leeway);
    void setHandler(std::function<void()> handler);
    void resume();
    // Final: an invocation already queued finds the flag and skips the handler.
    void cancel();
    bool isCancelled() const;

private:
    // Takes the handler away, with the queue's lock held, once no other thread runs it (waiting for a run
    // to return). Called from the running handler itself, the handler is left for that run to release.
    std::unique_ptr<std::function<void()>> release(std::unique_lock<std::mutex>& lock);

    std::shared_ptr<dispatch::QueueCore> core_;
    std::shared_ptr<dispatch::TimerState> state_;
};

} // namespace rumo::sys
