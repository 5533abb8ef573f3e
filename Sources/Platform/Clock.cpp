/*
 * Supplies the time that timers compare their deadlines with, either from the kernel's monotonic
 * clock or from a counter moved by hand. Moving the counter happens under the mutex, which is
 * released before the observers are called, so they may read the clock or change the observer
 * list. The base class ignores observers and answers -1, an id the manual clock doesn't hand out
 * because it counts from 0.
 */
#include "Platform/Clock.h"

#include <ctime>

namespace rumo::sys {

int Clock::addObserver(std::function<void()>) {
    return -1;
}
void Clock::removeObserver(int) {}

std::uint64_t MonotonicClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000ULL + static_cast<std::uint64_t>(ts.tv_nsec);
}

MonotonicClock& MonotonicClock::shared() {
    static MonotonicClock clock;
    return clock;
}

std::uint64_t ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualClock::advance(std::uint64_t nanoseconds) {
    {
        std::lock_guard lock(mutex_);
        now_ += nanoseconds;
    }
    notify();
}

void ManualClock::set(std::uint64_t nanoseconds) {
    {
        std::lock_guard lock(mutex_);
        now_ = nanoseconds;
    }
    notify();
}

int ManualClock::addObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    observers_.emplace_back(nextId_, std::move(observer));
    return nextId_++;
}

void ManualClock::removeObserver(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void ManualClock::notify() {
    // Observers run from a copy, so one removed meanwhile by another thread can still be called.
    std::vector<std::function<void()>> copy;
    {
        std::lock_guard lock(mutex_);
        for (auto& entry : observers_) {
            copy.push_back(entry.second);
        }
    }
    for (auto& observer : copy) {
        observer();
    }
}

} // namespace rumo::sys
