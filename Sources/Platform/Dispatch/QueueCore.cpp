#include "Platform/Dispatch/QueueCore.h"

#include <limits>

namespace rumo::sys::dispatch {

namespace {

bool armed(const TimerState& timer) {
    return timer.scheduled && timer.resumed && !timer.cancelled;
}

} // namespace

void QueueCore::enqueueDueTimers(std::uint64_t now) {
    if (stopping) {
        return;
    }
    for (auto& timer : timers) {
        if (!armed(*timer) || timer->pending || timer->next > now) {
            continue;
        }
        timer->pending = true;
        if (timer->interval == 0) {
            timer->scheduled = false;
        } else {
            // The first deadline after now on the start's grid: late ticks merge and nothing drifts.
            timer->next = timer->start + ((now - timer->start) / timer->interval + 1) * timer->interval;
        }
        tasks.push_back([this, state = timer] {
            std::function<void()>* handler = nullptr;
            {
                std::lock_guard lock(mutex);
                state->pending = false;
                if (state->cancelled || !state->handler || !*state->handler) {
                    return;
                }
                state->runningOn = std::this_thread::get_id();
                handler = state->handler.get();
            }
            // Unlocked: while it runs, nothing destroys the handler (see RepeatingTimer).
            (*handler)();
            std::unique_ptr<std::function<void()>> retired;
            {
                std::lock_guard lock(mutex);
                state->runningOn = {};
                retired = std::move(state->retired);
            }
            // A handler that cancelled or replaced itself: its captures go now, on the queue, where it ran.
        });
    }
}

bool QueueCore::earliestDeadline(std::uint64_t& deadline) const {
    bool found = false;
    deadline = std::numeric_limits<std::uint64_t>::max();
    for (const auto& timer : timers) {
        if (armed(*timer) && !timer->pending && timer->next < deadline) {
            deadline = timer->next;
            found = true;
        }
    }
    return found;
}

void QueueCore::updateSlack() {
    std::uint64_t least = 0;
    bool any = false;
    for (const auto& timer : timers) {
        if (timer->scheduled && !timer->cancelled && (!any || timer->leeway < least)) {
            least = timer->leeway;
            any = true;
        }
    }
    slack = least;
}

} // namespace rumo::sys::dispatch
