#pragma once
// Turns the machine's counters into one Snapshot per tick. Every provider call runs on one serial queue,
// "dev.rumo.sampler", driven by a repeating timer on it; finished snapshots go to the handler there.
// The owner (main thread) calls the public functions; sampleNow and describeStates block until the queue has
// run them, so they must never be called from the handler.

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
    bool wants(ModuleID module) const { return modules_.contains(module); }

    sys::Clock& clock_;
    std::unique_ptr<sys::SerialQueue> queue_;
    std::unique_ptr<sys::RepeatingTimer> timer_;
    std::unique_ptr<SamplerProviders> providers_;
    const std::optional<std::string> productName_;
    // Read and written on the queue only.
    std::set<ModuleID> modules_;
    bool usageOnly_ = false;
    std::int64_t tick_ = 0;
    Reading<ProcessList> lastProcesses_ = Reading<ProcessList>::unavailable("waiting for a second sample");
};

} // namespace rumo
