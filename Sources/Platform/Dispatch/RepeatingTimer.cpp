#include "Platform/Dispatch/RepeatingTimer.h"

#include "Platform/Dispatch/QueueCore.h"

namespace rumo::sys {

namespace {

std::uint64_t nanoseconds(std::chrono::nanoseconds duration) {
    return duration.count() > 0 ? static_cast<std::uint64_t>(duration.count()) : 0;
}

} // namespace

RepeatingTimer::RepeatingTimer(SerialQueue& queue)
    : core_(queue.core_)
    , state_(std::make_shared<dispatch::TimerState>()) {
    std::lock_guard lock(core_->mutex);
    core_->timers.push_back(state_);
}

RepeatingTimer::~RepeatingTimer() {
    cancel();
}

void RepeatingTimer::schedule(std::uint64_t start, std::chrono::nanoseconds interval,
                              std::chrono::nanoseconds leeway) {
    std::lock_guard lock(core_->mutex);
    if (state_->cancelled) {
        return;
    }
    state_->start = start;
    state_->next = start;
    state_->interval = nanoseconds(interval);
    state_->leeway = nanoseconds(leeway);
    state_->scheduled = true;
    core_->updateSlack();
    core_->wake.notify_all();
}

void RepeatingTimer::setHandler(std::function<void()> handler) {
    std::lock_guard lock(core_->mutex);
    state_->handler = std::move(handler);
}

void RepeatingTimer::resume() {
    std::lock_guard lock(core_->mutex);
    state_->resumed = true;
    core_->wake.notify_all();
}

void RepeatingTimer::cancel() {
    std::function<void()> handler; // released outside the lock: its captures may use the queue
    std::lock_guard lock(core_->mutex);
    if (state_->cancelled) {
        return;
    }
    state_->cancelled = true;
    handler = std::move(state_->handler);
    state_->handler = nullptr;
    std::erase(core_->timers, state_);
    core_->updateSlack();
}

bool RepeatingTimer::isCancelled() const {
    std::lock_guard lock(core_->mutex);
    return state_->cancelled;
}

} // namespace rumo::sys
