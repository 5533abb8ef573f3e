#pragma once
// State shared by a SerialQueue's worker, its callers and the timers bound to it. One mutex guards it all:
// the worker holds it only between blocks, never while one runs. The clock is read under it, which is safe
// because a Clock calls its observers without holding its own lock.

#include "Platform/Clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rumo::sys::dispatch {

struct TimerState {
    // Called in place, never copied, so its captures live only here; `retired` keeps the running one when
    // it cancels or replaces itself, at the same address, until it returns.
    std::unique_ptr<std::function<void()>> handler;
    std::unique_ptr<std::function<void()>> retired;
    std::thread::id runningOn; // the worker while the handler runs, else no thread
    std::uint64_t start = 0;
    std::uint64_t interval = 0; // 0: fires once
    std::uint64_t leeway = 0;
    std::uint64_t next = 0; // the next deadline, on the queue's clock
    bool scheduled = false;
    bool resumed = false;
    bool cancelled = false;
    bool pending = false; // an invocation waits in the queue, so a late timer adds no second one
};

struct QueueCore {
    explicit QueueCore(std::string name, Clock& source)
        : label(std::move(name))
        , clock(source) {}

    const std::string label;
    Clock& clock;

    std::mutex mutex;
    std::condition_variable wake;     // new work, a new deadline, the clock moved, or stop
    std::condition_variable finished; // a block completed
    std::deque<std::function<void()>> tasks;
    std::vector<std::shared_ptr<TimerState>> timers;
    std::uint64_t slack = 0; // wanted timer slack in ns; 0 = the thread's default
    bool stopping = false;
    bool busy = false; // the worker is running a block

    // Queues one invocation of every timer due at `now`. Caller holds `mutex`.
    void enqueueDueTimers(std::uint64_t now);
    // The earliest deadline of an armed timer without a pending invocation. Caller holds `mutex`.
    bool earliestDeadline(std::uint64_t& deadline) const;
    // Recomputes `slack` from the armed timers. Caller holds `mutex`.
    void updateSlack();
};

} // namespace rumo::sys::dispatch
