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
    auto next = std::make_unique<std::function<void()>>(std::move(handler));
    std::unique_lock lock(core_->mutex);
    if (state_->cancelled) {
        lock.unlock();
        return; // a cancelled timer never runs again; `next` goes here
    }
    auto old = release(lock);
    state_->handler = std::move(next);
    lock.unlock();
    // `old` goes here, unlocked: its captures may use the queue.
}

void RepeatingTimer::resume() {
    std::lock_guard lock(core_->mutex);
    state_->resumed = true;
    core_->wake.notify_all();
}

void RepeatingTimer::cancel() {
    std::unique_lock lock(core_->mutex);
    if (state_->cancelled) {
        return;
    }
    state_->cancelled = true;
    std::erase(core_->timers, state_);
    core_->updateSlack();
    auto old = release(lock);
    lock.unlock();
    // `old` goes here, unlocked: its captures may use the queue.
}

std::unique_ptr<std::function<void()>> RepeatingTimer::release(std::unique_lock<std::mutex>& lock) {
    const auto running = state_->runningOn;
    if (running == std::this_thread::get_id()) {
        // The handler itself is the caller: it cannot go while it runs, so its run lets it go.
        if (!state_->retired) {
            state_->retired = std::move(state_->handler);
        }
        return std::move(state_->handler);
    }
    if (running != std::thread::id()) {
        core_->finished.wait(lock, [this] { return state_->runningOn == std::thread::id(); });
    }
    return std::move(state_->handler);
}

bool RepeatingTimer::isCancelled() const {
    std::lock_guard lock(core_->mutex);
    return state_->cancelled;
}

} // namespace rumo::sys
