/*
 * Drives a serial queue and a repeating timer from the test thread and reads results back through
 * sync, which returns only once its block has run. Time comes from a ManualClock that moves on
 * advance alone, so deadlines don't depend on how fast the machine is. Shared locals need no lock:
 * they are read in a block on the queue, after a sync that follows the writes, or after the queue
 * is destroyed.
 */
#include "Platform/Clock.h"
#include "Platform/Dispatch/RepeatingTimer.h"
#include "Platform/Dispatch/SerialQueue.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using rumo::sys::ManualClock;
using rumo::sys::RepeatingTimer;
using rumo::sys::SerialQueue;

TEST(SerialQueue, RunsBlocksInSubmissionOrderOnItsWorker) {
    ManualClock clock;
    SerialQueue queue("dev.rumo.test", SerialQueue::Priority::inherit, clock);
    std::vector<int> order;
    for (int i = 0; i < 50; ++i) {
        queue.async([&order, i] { order.push_back(i); });
    }
    // This block waits behind the 50 async ones, so it pushes 50 at index 50 and returns a size of
    // 51. Once it returns, the worker has nothing left that touches the vector.
    const int last = queue.sync([&] {
        order.push_back(50);
        return static_cast<int>(order.size());
    });
    EXPECT_EQ(last, 51);
    for (int i = 0; i <= 50; ++i) {
        ASSERT_EQ(order[i], i);
    }
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_TRUE(queue.sync([&] { return queue.isCurrent(); }));
    EXPECT_EQ(queue.label(), "dev.rumo.test");
}

TEST(SerialQueue, ABlockSubmittedAfterADeadlineRunsAfterThatTick) {
    ManualClock clock;
    SerialQueue queue("dev.rumo.test", SerialQueue::Priority::inherit, clock);
    RepeatingTimer timer(queue);
    std::vector<std::string> order; // written on the queue only
    queue.sync([&] {
        timer.setHandler([&] { order.push_back("tick at " + std::to_string(clock.now())); });
        timer.schedule(clock.now() + 1000, std::chrono::nanoseconds(1000), std::chrono::nanoseconds(0));
        timer.resume();
    });
    // The worker is held in a block while the deadline passes, so only the submission can see it due.
    std::promise<void> release;
    // A shared future can be copied into the block, so the worker waits on its own copy.
    std::shared_future<void> released = release.get_future().share();
    queue.async([released] { released.wait(); });
    clock.advance(1000);
    queue.async([&] { order.push_back("work"); });
    release.set_value();
    queue.waitUntilIdle();
    // The vector is copied on the worker, which keeps the test thread from reading it while a
    // handler may still write.
    EXPECT_EQ(queue.sync([&] { return order; }), (std::vector<std::string>{"tick at 1000", "work"}));
}

TEST(SerialQueue, SyncHandsBackWhatTheBlockThrows) {
    ManualClock clock;
    SerialQueue queue("dev.rumo.test", SerialQueue::Priority::inherit, clock);
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("no reading"); }), std::runtime_error);
    EXPECT_EQ(queue.sync([] { return 7; }), 7) << "the queue keeps working after a failed block";
}

TEST(SerialQueue, DestructorRunsEveryQueuedBlockBeforeJoining) {
    ManualClock clock;
    int ran = 0;
    {
        SerialQueue queue("dev.rumo.test", SerialQueue::Priority::inherit, clock);
        for (int i = 0; i < 1000; ++i) {
            queue.async([&ran] { ++ran; });
        }
    }
    // The plain int is read after the inner scope has destroyed the queue, so the worker has ended
    // and no increment can race with this line.
    EXPECT_EQ(ran, 1000);
}

TEST(SerialQueue, UtilityWorkerIsNamedAndNiced) {
    ManualClock clock;
    SerialQueue queue("dev.rumo.sampler", SerialQueue::Priority::utility, clock);
    errno = 0;
    const int callerNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    const auto [name, nice] = queue.sync([] {
        // Linux limits a thread name to 16 bytes with the terminator. The label has 16 characters,
        // so its last letter is lost and "dev.rumo.sample" remains.
        char buffer[16] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        return std::pair(std::string(buffer), getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())));
    });
    EXPECT_EQ(name, "dev.rumo.sample");
    // A caller at nice 0 gives a worker at 5, while a caller already at 10 gives 10: the worker is
    // not expected to rank above its creator.
    EXPECT_EQ(nice, std::max(5, callerNice));
}

TEST(SerialQueueDeathTest, SyncFromItsOwnQueueAborts) {
    // This style runs the test binary afresh for the child process instead of continuing after a
    // bare fork, which matters for code that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The inner sync would wait for a worker that is itself busy with the outer block, so it could
    // never finish. The process has to die with the label in its message instead of hanging.
    EXPECT_DEATH(
        {
            ManualClock clock;
            SerialQueue queue("dev.rumo.sampler", SerialQueue::Priority::inherit, clock);
            queue.sync([&] { queue.sync([] {}); });
        },
        "SerialQueue \"dev.rumo.sampler\": sync called from its own queue");
}
