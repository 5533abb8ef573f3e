#pragma once
// Monotonic time for the platform layer's readings and queues: CLOCK_MONOTONIC nanoseconds in production
// (it stops in suspend, so time asleep is not counted between two readings), a hand-driven clock in tests.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace rumo::sys {

class Clock {
public:
    virtual ~Clock() = default;
    // Nanoseconds on a monotonic scale.
    virtual std::uint64_t now() const = 0;
    // Called whenever the clock jumps forward by hand; the real clock never calls it.
    // Returns an id for removeObserver.
    virtual int addObserver(std::function<void()> observer);
    virtual void removeObserver(int id);
};

class MonotonicClock final : public Clock {
public:
    std::uint64_t now() const override;
    // The process-wide instance.
    static MonotonicClock& shared();
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint64_t start = 0)
        : now_(start) {}
    std::uint64_t now() const override;
    void advance(std::uint64_t nanoseconds);
    void set(std::uint64_t nanoseconds);
    int addObserver(std::function<void()> observer) override;
    void removeObserver(int id) override;

private:
    void notify();
    mutable std::mutex mutex_;
    std::uint64_t now_;
    int nextId_ = 0;
    std::vector<std::pair<int, std::function<void()>>> observers_;
};

} // namespace rumo::sys
