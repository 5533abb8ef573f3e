#pragma once
// Turns the machine's counters into one Snapshot per tick. Every provider call runs on one serial queue,
// "dev.rumo.sampler", driven by a repeating timer on it; finished snapshots go to the handler there.
// The owner (main thread) calls the public functions; sampleNow and describeStates block until the queue has
// run them, so they must never be called from the handler.
//
// The rule for a handler: it runs on the sampler queue, so it touches no object of the owner's thread there
// (a Qt object least of all) and hands the snapshot over instead (for Qt, a queued call to an object living
// on the main thread). It must not throw: an exception out of it ends the program. It is never copied, and
// it and its captures are destroyed on the owner's thread, never on the queue: in the first start or stop
// after the queue has let it go, else in the destructor. So it may hold the last reference to an object that
// must die on the main thread.

#include "Platform/Clock.h"
#include "Platform/Dispatch/RepeatingTimer.h"
#include "Platform/Dispatch/SerialQueue.h"
#include "RumoCore/Model/ModuleID.h"
#include "RumoCore/Model/Process.h"
#include "RumoCore/Model/Reading.h"
#include "RumoCore/Model/Snapshot.h"
#include "RumoSensors/Sampler/SamplerProviders.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rumo {

class SystemSampler final {
public:
    using Handler = std::function<void(Snapshot)>;

    // The machine's providers on the monotonic clock.
    SystemSampler();
    // `clock` gives the timer's time and the readings' uptime; it must outlive the sampler.
    SystemSampler(std::unique_ptr<SamplerProviders> providers, sys::Clock& clock);
    // Stops the timer so no handler runs afterwards, drains and joins the queue, then closes the providers.
    ~SystemSampler();
    SystemSampler(const SystemSampler&) = delete;
    SystemSampler& operator=(const SystemSampler&) = delete;

    // Ticks at once, then every `interval` seconds, replacing a running timer in the same queue turn.
    // The tick count and the held process list carry on across restarts.
    void start(double interval, std::vector<ModuleID> modules, bool usageOnly, Handler handler);
    void stop();
    // One tick taken now, counted like a timer's.
    Snapshot sampleNow();
    // The CPU then the GPU frequency report, for diagnosis.
    std::string describeStates();
    // Returns once the queue has run everything submitted before and every tick due by now.
    void waitUntilIdle();

    // The timer's leeway: a tenth of the interval, in whole milliseconds.
    static std::chrono::milliseconds leeway(double interval);

private:
    Snapshot collect();
    // On the queue: cancels the timer and hands its handler to the owner to destroy.
    void retireTimer();
    // On the owner's thread: destroys the handlers the queue has let go.
    void destroyRetiredHandlers();
    bool wants(ModuleID module) const { return modules_.contains(module); }

    sys::Clock& clock_;
    std::unique_ptr<sys::SerialQueue> queue_;
    std::unique_ptr<sys::RepeatingTimer> timer_;
    std::unique_ptr<SamplerProviders> providers_;
    const std::optional<std::string> productName_;
    // The running timer's handler, which the timer only borrows; on the queue only.
    std::shared_ptr<const Handler> handler_;
    std::mutex retiredMutex_;
    std::vector<std::shared_ptr<const Handler>> retired_; // let go by the queue, destroyed by the owner
    // Read and written on the queue only.
    std::set<ModuleID> modules_;
    bool usageOnly_ = false;
    std::int64_t tick_ = 0;
    Reading<ProcessList> lastProcesses_ = Reading<ProcessList>::unavailable("waiting for a second sample");
};

} // namespace rumo
