#include "Platform/Clock.h"
#include "Platform/Dispatch/RepeatingTimer.h"
#include "Platform/Dispatch/SerialQueue.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/prctl.h>
#include <thread>
#include <time.h>
#include <vector>

using namespace std::chrono_literals;
using rumo::sys::ManualClock;
using rumo::sys::RepeatingTimer;
using rumo::sys::SerialQueue;

namespace {

constexpr std::uint64_t ms = 1'000'000;

// A queue on a hand-driven clock with one timer that records the clock at every tick.
struct TimedQueue {
    ManualClock clock{1000 * ms};
    SerialQueue queue{"dev.rumo.test", SerialQueue::Priority::inherit, clock};
    RepeatingTimer timer{queue};
    std::vector<std::uint64_t> ticks; // written on the queue, read after a sync

    void start(std::chrono::nanoseconds interval, std::chrono::nanoseconds leeway = 0ns) {
        queue.sync([&] {
            timer.setHandler([this] {
                EXPECT_TRUE(queue.isCurrent());
                ticks.push_back(clock.now() - 1000 * ms);
            });
            timer.schedule(clock.now(), interval, leeway);
            timer.resume();
        });
    }
    // Moves the clock to `at` ms after the start and returns the ticks so far.
    std::vector<std::uint64_t> at(std::uint64_t millis) {
        clock.set(1000 * ms + millis * ms);
        return queue.sync([&] { return ticks; });
    }
};

unsigned long timerSlack(SerialQueue& queue) {
    return queue.sync([] { return static_cast<unsigned long>(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0)); });
}

} // namespace

TEST(RepeatingTimer, FiresAtOnceThenOnTheStartsGridMergingMissedPeriods) {
    TimedQueue q;
    q.start(1s);
    using Ticks = std::vector<std::uint64_t>;
    EXPECT_EQ(q.at(0), Ticks{0}) << "the first tick does not wait an interval";
    EXPECT_EQ(q.at(999), Ticks{0});
    EXPECT_EQ(q.at(1000), (Ticks{0, 1000 * ms}));
    // Five and a half periods in one jump: one tick, and the grid stays at whole seconds.
    EXPECT_EQ(q.at(6500), (Ticks{0, 1000 * ms, 6500 * ms}));
    EXPECT_EQ(q.at(6999).size(), 3u);
    EXPECT_EQ(q.at(7000).back(), 7000 * ms);
    EXPECT_EQ(q.at(8000).back(), 8000 * ms);
}

TEST(RepeatingTimer, HandlerDoesNotRunOnceCancelledEvenWhenAlreadyQueued) {
    TimedQueue q;
    q.start(1s);
    ASSERT_EQ(q.at(0).size(), 1u);
    q.queue.sync([&] {
        q.clock.advance(1000 * ms);
        q.queue.async([] {}); // the due tick is queued ahead of this block
        q.timer.cancel();
    });
    EXPECT_EQ(q.at(5000).size(), 1u);
    EXPECT_TRUE(q.timer.isCancelled());
}

TEST(RepeatingTimer, WaitUntilIdleCoversTheTickOfATimerStartedByQueuedWork) {
    ManualClock clock;
    SerialQueue queue("dev.rumo.test", SerialQueue::Priority::inherit, clock);
    RepeatingTimer timer(queue);
    int ticks = 0;
    queue.async([&] {
        timer.setHandler([&] { ++ticks; });
        timer.schedule(clock.now(), 1s, 0ns);
        timer.resume();
    });
    queue.waitUntilIdle();
    EXPECT_EQ(ticks, 1);
    clock.advance(3 * 1000 * ms);
    queue.waitUntilIdle();
    EXPECT_EQ(ticks, 2);
    queue.sync([&] { timer.cancel(); });
}

TEST(RepeatingTimer, LeewayBecomesTheWorkersTimerSlackWhileScheduled) {
    TimedQueue q;
    const unsigned long standard = timerSlack(q.queue);
    q.start(500ms, 50ms);
    EXPECT_EQ(timerSlack(q.queue), 50'000'000ul);
    q.queue.sync([&] { q.timer.cancel(); });
    EXPECT_EQ(timerSlack(q.queue), standard);
}

TEST(RepeatingTimer, TicksOnTheRealClockWithoutBeingPoked) {
    auto& clock = rumo::sys::MonotonicClock::shared();
    SerialQueue queue("dev.rumo.test", SerialQueue::Priority::inherit, clock);
    RepeatingTimer timer(queue);
    std::mutex mutex;
    std::condition_variable changed;
    int ticks = 0;
    queue.sync([&] {
        timer.setHandler([&] {
            std::lock_guard lock(mutex);
            ++ticks;
            changed.notify_all();
        });
        timer.schedule(clock.now(), 1ms, 0ns);
        timer.resume();
    });
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return ticks >= 3; });
    lock.unlock();
    queue.sync([&] { timer.cancel(); });
}

TEST(RepeatingTimer, AnIntervalOfCenturiesWaitsQuietlyForItsNextTick) {
    TimedQueue q;
    q.start(std::chrono::nanoseconds::max());
    EXPECT_EQ(q.at(0).size(), 1u);
    // The worker now waits about 292 years for the next deadline; that wait must neither overflow nor spin.
    const auto cpuTime = [&q] {
        return q.queue.sync([] {
            timespec ts{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
            return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
        });
    };
    const auto before = cpuTime();
    std::this_thread::sleep_for(200ms);
    EXPECT_LT(cpuTime() - before, 50ms);
    EXPECT_EQ(q.at(1000).size(), 1u);
}
