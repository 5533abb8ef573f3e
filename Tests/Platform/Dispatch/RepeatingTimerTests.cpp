/*
 * Checks when a RepeatingTimer ticks on its SerialQueue, what cancelling guarantees, and on which
 * thread a handler's captures are destroyed. Most tests set a ManualClock and then sync with the
 * queue, so that due ticks have run before anything is compared; a few also let real time pass.
 * Ticks run on the queue's worker, while setting a handler or cancelling may also be done from
 * another thread.
 */
#include "Platform/Clock.h"
#include "Platform/Dispatch/RepeatingTimer.h"
#include "Platform/Dispatch/SerialQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <gtest/gtest.h>
#include <memory>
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
    // The queue uses the clock and the timer uses the queue, and members are built in the order
    // declared, so this order has to stay. The clock starts at 1000 ms, which keeps a time since
    // the start distinct from a raw clock value.
    ManualClock clock{1000 * ms};
    SerialQueue queue{"dev.rumo.test", SerialQueue::Priority::inherit, clock};
    RepeatingTimer timer{queue};
    std::vector<std::uint64_t> ticks; // written on the queue, read after a sync

    void start(std::chrono::nanoseconds interval, std::chrono::nanoseconds leeway = 0ns) {
        // All steps run in one block on the queue, so the first tick, due at once, cannot run
        // before the timer is fully set up.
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
        // The tick that has fallen due is queued ahead of this block, so the copy includes it.
        // Copying on the queue also keeps the caller from reading the vector while the worker
        // writes it.
        return queue.sync([&] { return ticks; });
    }
};

// prctl reports the slack of the calling thread, so it has to be called on the worker.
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
    // The late tick at 6500 stands for the deadlines from 2000 to 6000. Had it moved the grid, the
    // next one would come at 7500, not at 7000.
    EXPECT_EQ(q.at(6999).size(), 3u);
    EXPECT_EQ(q.at(7000).back(), 7000 * ms);
    EXPECT_EQ(q.at(8000).back(), 8000 * ms);
}

TEST(RepeatingTimer, HandlerDoesNotRunOnceCancelledEvenWhenAlreadyQueued) {
    TimedQueue q;
    q.start(1s);
    ASSERT_EQ(q.at(0).size(), 1u);
    // This block occupies the queue, so the tick that falls due inside it can be queued but not
    // run until the block ends. By then the timer is cancelled, and the tick must find nothing to
    // do.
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
    // The timer does not exist for the queue until the queued block arms it, so waiting for that
    // block alone would miss the first tick.
    queue.waitUntilIdle();
    EXPECT_EQ(ticks, 1);
    // Three periods pass in one step and are merged into a single tick, which makes two in all.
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

TEST(RepeatingTimer, TicksOnTheRealClockWithoutBeingPokedAndNeverEarly) {
    auto& clock = rumo::sys::MonotonicClock::shared();
    SerialQueue queue("dev.rumo.test", SerialQueue::Priority::inherit, clock);
    RepeatingTimer timer(queue);
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::uint64_t> ticks;
    const std::uint64_t start = queue.sync([&] {
        timer.setHandler([&] {
            std::lock_guard lock(mutex);
            ticks.push_back(clock.now());
            changed.notify_all();
        });
        const std::uint64_t now = clock.now();
        timer.schedule(now, 1ms, 0ns);
        timer.resume();
        return now;
    });
    std::unique_lock lock(mutex);
    // The 10 s are only a limit for failure; the wait ends as soon as three ticks are in.
    ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return ticks.size() >= 3; })) << "the timer never woke up";
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        // Only a lower bound is checked. Merged or delayed ticks come later than their place on
        // the grid, so a slow machine cannot fail this.
        EXPECT_GE(ticks[k], start + k * ms) << "tick " << k << " came before its deadline";
    }
    // The handler takes this mutex on the worker. Holding it during the sync below could leave
    // both threads waiting for each other.
    lock.unlock();
    queue.sync([&] { timer.cancel(); });
}

// Records the thread that destroys the last copy of it.
struct DestroyedOn {
    // Shared with the mark so that it can be read after the mark is gone. A default id means not
    // destroyed yet. It must stay declared before the mark, which is built from it.
    std::shared_ptr<std::thread::id> where = std::make_shared<std::thread::id>();
    struct Mark {
        explicit Mark(std::shared_ptr<std::thread::id> at)
            : where(std::move(at)) {}
        ~Mark() { *where = std::this_thread::get_id(); }
        std::shared_ptr<std::thread::id> where;
    };
    std::shared_ptr<Mark> mark = std::make_shared<Mark>(where);
};

TEST(RepeatingTimer, HandlerCapturesGoOnTheThreadThatLetsThemGo) {
    const auto self = std::this_thread::get_id();
    TimedQueue q;
    q.start(1s);
    ASSERT_EQ(q.at(0).size(), 1u);

    // Replaced, then cancelled, from this thread after the handler ran on the worker.
    DestroyedOn replaced;
    q.queue.sync([&] { q.timer.setHandler([mark = replaced.mark] {}); });
    q.at(1000);
    // The handler now owns the last reference, so the next setHandler, called from this thread, is
    // what destroys it.
    replaced.mark.reset();
    DestroyedOn cancelled;
    q.timer.setHandler([mark = cancelled.mark] {});
    EXPECT_EQ(*replaced.where, self);
    q.at(2000);
    cancelled.mark.reset();
    q.timer.cancel();
    EXPECT_EQ(*cancelled.where, self);

    // A handler dropped after cancelling never runs again, and goes at once.
    DestroyedOn late;
    q.timer.setHandler([mark = late.mark] {});
    // If the cancelled timer had kept the handler, its copy would still be alive after this and no
    // thread would be recorded.
    late.mark.reset();
    EXPECT_EQ(*late.where, self);
}

TEST(RepeatingTimer, CancelFromAnotherThreadWaitsForARunningHandler) {
    ManualClock clock;
    SerialQueue queue("dev.rumo.test", SerialQueue::Priority::inherit, clock);
    RepeatingTimer timer(queue);
    std::promise<void> entered;
    std::promise<void> leave;
    std::shared_future<void> left = leave.get_future().share();
    std::atomic<bool> returned = false;
    DestroyedOn handler;
    timer.setHandler([&, left, mark = handler.mark] {
        entered.set_value();
        left.wait();
        returned = true;
    });
    // Leaves the handler's captures as the only owner, so the recorded thread is the one that lets
    // the handler go.
    handler.mark.reset();
    // An interval of 0 has to give a single tick here, since the promise set by the handler can be
    // set only once.
    timer.schedule(clock.now(), 0ns, 0ns);
    timer.resume();
    entered.get_future().wait();

    std::thread cancelling([&] { timer.cancel(); });
    // Gives the other thread time to reach cancel() while the handler is blocked. A cancel that
    // dropped the handler right away would show in the recorded id.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(returned) << "still running";
    EXPECT_EQ(*handler.where, std::thread::id()) << "not destroyed while it runs";
    leave.set_value();
    // Taken before the join, because a joined thread object no longer has its id.
    const auto canceller = cancelling.get_id();
    cancelling.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(*handler.where, canceller);
}

TEST(RepeatingTimer, AHandlerThatCancelsItselfGoesOnceItReturns) {
    TimedQueue q;
    DestroyedOn handler;
    std::thread::id worker;
    std::vector<bool> aliveAfterCancel;
    q.queue.sync([&] {
        // The mark is moved in, so nothing outside the handler keeps it alive.
        q.timer.setHandler([&, mark = std::move(handler.mark)] {
            worker = std::this_thread::get_id();
            q.timer.cancel();
            q.timer.setHandler([] {}); // refused: cancelling is final
            // Runs after both the cancel and the refused replacement, to show that the captures
            // outlive them while the handler is running. The vector having one element also proves
            // that there was one tick.
            aliveAfterCancel.push_back(mark.use_count() > 0 && *handler.where == std::thread::id());
        });
        q.timer.schedule(q.clock.now(), 1s, 0ns);
        q.timer.resume();
    });
    q.at(5000);
    EXPECT_EQ(aliveAfterCancel, std::vector<bool>{true});
    EXPECT_EQ(*handler.where, worker);
    EXPECT_TRUE(q.timer.isCancelled());
}

TEST(RepeatingTimer, AnIntervalOfCenturiesWaitsQuietlyForItsNextTick) {
    TimedQueue q;
    q.start(std::chrono::nanoseconds::max());
    EXPECT_EQ(q.at(0).size(), 1u);
    // The worker now waits about 292 years for the next deadline; that wait must neither overflow nor spin.
    const auto cpuTime = [&q] {
        // This clock counts the processor time of the calling thread, so it must be read on the
        // worker.
        return q.queue.sync([] {
            timespec ts{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
            return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
        });
    };
    const auto before = cpuTime();
    std::this_thread::sleep_for(200ms);
    // A worker that spun would use close to the full 200 ms; one that sleeps uses almost nothing.
    EXPECT_LT(cpuTime() - before, 50ms);
    EXPECT_EQ(q.at(1000).size(), 1u);
}
