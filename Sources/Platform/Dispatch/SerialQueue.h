#pragma once
// A serial work queue: one worker thread runs submitted blocks one at a time, in submission order, and
// fires the RepeatingTimers bound to it. Time comes from a Clock, so tests drive timers by hand.
//
// A block (or timer handler) that lets an exception out ends the program: nothing on the worker catches it,
// so std::terminate runs. Catch inside the block; `sync` alone carries its block's exception back to the
// caller. A block's captures are destroyed on the worker once it has run; a timer's handler goes where
// RepeatingTimer.h says.

#include "Platform/Clock.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace rumo::sys {

namespace dispatch {
struct QueueCore;
}

class SerialQueue {
public:
    enum class Priority {
        inherit, // the creating thread's
        utility, // long-running background work the user does not wait on: nice 5
    };

    SerialQueue(std::string label, Priority priority, Clock& clock);
    // Runs every block already queued (timers fire no more), then joins the worker.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const;
    Clock& clock() const;

    // A timer already due is queued before the block, so a block submitted after a deadline runs after
    // that deadline's tick.
    void async(std::function<void()> block);

    // Runs `block` on the queue and waits for its result; an exception it throws is rethrown here.
    // Called from the queue itself it would wait forever, so it aborts the program instead.
    template <class F> auto sync(F&& block) -> std::invoke_result_t<F&> {
        using Result = std::invoke_result_t<F&>;
        if constexpr (std::is_void_v<Result>) {
            runSync([&block] { block(); });
        } else {
            std::optional<Result> result;
            runSync([&block, &result] { result.emplace(block()); });
            return std::move(*result);
        }
    }

    // Waits until the queue has nothing to run: every block submitted and every timer tick due by now has
    // run. Aborts on the queue itself, like sync.
    void waitUntilIdle();

    // True on the queue's worker thread.
    bool isCurrent() const;

private:
    friend class RepeatingTimer;
    void refuseOnOwnQueue(const char* call) const;
    void runSync(const std::function<void()>& block);
    void run(Priority priority);

    std::shared_ptr<dispatch::QueueCore> core_;
    int clockObserver_ = -1;
    std::thread worker_;
};

} // namespace rumo::sys
