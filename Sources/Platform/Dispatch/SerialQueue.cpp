#include "Platform/Dispatch/SerialQueue.h"

#include "Platform/Dispatch/QueueCore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace rumo::sys {

namespace {

constexpr int utilityNice = 5;

// The condition variable adds a wait to the steady clock's now, which overflows for a deadline centuries
// away; waking once an hour and looking again costs nothing.
constexpr std::uint64_t longestWait = 3600ULL * 1'000'000'000ULL;

} // namespace

SerialQueue::SerialQueue(std::string label, Priority priority, Clock& clock)
    : core_(std::make_shared<dispatch::QueueCore>(std::move(label), clock)) {
    // A hand-driven clock says when it jumps; the worker then looks at its deadlines again.
    clockObserver_ = clock.addObserver([core = core_] {
        std::lock_guard lock(core->mutex);
        core->wake.notify_all();
    });
    worker_ = std::thread([this, priority] { run(priority); });
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
        core_->wake.notify_all();
    }
    worker_.join();
    core_->clock.removeObserver(clockObserver_);
}

const std::string& SerialQueue::label() const {
    return core_->label;
}

Clock& SerialQueue::clock() const {
    return core_->clock;
}

bool SerialQueue::isCurrent() const {
    return std::this_thread::get_id() == worker_.get_id();
}

void SerialQueue::async(std::function<void()> block) {
    std::lock_guard lock(core_->mutex);
    // A timer already due goes first, so work submitted after its deadline sees its tick.
    core_->enqueueDueTimers(core_->clock.now());
    core_->tasks.push_back(std::move(block));
    core_->wake.notify_all();
}

void SerialQueue::refuseOnOwnQueue(const char* call) const {
    if (isCurrent()) {
        std::fprintf(stderr,
                     "SerialQueue \"%s\": %s called from its own queue would wait for itself forever\n",
                     core_->label.c_str(), call);
        std::fflush(stderr);
        std::abort();
    }
}

void SerialQueue::waitUntilIdle() {
    refuseOnOwnQueue("waitUntilIdle");
    std::unique_lock lock(core_->mutex);
    core_->finished.wait(lock, [this] {
        std::uint64_t deadline = 0;
        const bool due = core_->earliestDeadline(deadline) && deadline <= core_->clock.now();
        return !core_->busy && core_->tasks.empty() && !due;
    });
}

void SerialQueue::runSync(const std::function<void()>& block) {
    refuseOnOwnQueue("sync");
    bool done = false;
    std::exception_ptr error;
    async([&] {
        try {
            block();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(core_->mutex);
        done = true;
        core_->finished.notify_all();
    });
    std::unique_lock lock(core_->mutex);
    core_->finished.wait(lock, [&] { return done; });
    lock.unlock();
    if (error) {
        std::rethrow_exception(error);
    }
}

void SerialQueue::run(Priority priority) {
    const std::string name = core_->label.substr(0, 15); // the kernel keeps 15 bytes
    pthread_setname_np(pthread_self(), name.c_str());
    if (priority == Priority::utility) {
        // Per-thread nice; lowering it is refused without privilege, so an already nicer thread stays so.
        const auto tid = static_cast<id_t>(gettid());
        errno = 0;
        const int current = getpriority(PRIO_PROCESS, tid);
        if (errno != 0 || current < utilityNice) {
            setpriority(PRIO_PROCESS, tid, utilityNice);
        }
    }

    dispatch::QueueCore& core = *core_;
    std::uint64_t appliedSlack = 0;
    std::unique_lock lock(core.mutex);
    for (;;) {
        if (core.slack != appliedSlack) {
            // 0 restores the thread's default slack.
            prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(core.slack), 0UL, 0UL, 0UL);
            appliedSlack = core.slack;
        }
        // Read under the lock, so a clock jump between the read and the wait still wakes us.
        const std::uint64_t now = core.clock.now();
        core.enqueueDueTimers(now);
        if (!core.tasks.empty()) {
            std::function<void()> block = std::move(core.tasks.front());
            core.tasks.pop_front();
            core.busy = true;
            lock.unlock();
            block();
            block = nullptr; // its captures may lock the queue as they go
            lock.lock();
            core.busy = false;
            core.finished.notify_all();
            continue;
        }
        if (core.stopping) {
            break;
        }
        std::uint64_t deadline = 0;
        if (core.earliestDeadline(deadline)) {
            if (deadline > now) {
                const std::uint64_t wait = std::min(deadline - now, longestWait);
                core.wake.wait_for(lock, std::chrono::nanoseconds(static_cast<std::int64_t>(wait)));
            }
        } else {
            core.wake.wait(lock);
        }
    }
}

} // namespace rumo::sys
