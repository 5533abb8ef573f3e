#include "RumoSensors/Sampler/SystemSampler.h"

#include "RumoCore/Model/RawValue.h"
#include "RumoSensors/Sampler/SystemProviders.h"

namespace rumo {

namespace {

template <class T> Reading<T> turnedOff() {
    return Reading<T>::unavailable(moduleTurnedOff);
}

// `count` cut toward zero to a whole Unit; not a number or below 0 gives 0, and past what a timer holds in
// nanoseconds gives that limit. A plain cast of such a double is undefined.
template <class Unit> Unit saturated(double count) {
    constexpr auto limit = std::chrono::duration_cast<Unit>(std::chrono::nanoseconds::max());
    if (!(count > 0)) {
        return Unit::zero();
    }
    if (count >= static_cast<double>(limit.count())) {
        return limit;
    }
    return Unit(static_cast<typename Unit::rep>(count));
}

} // namespace

SystemSampler::SystemSampler()
    : SystemSampler(std::make_unique<SystemProviders>(), sys::MonotonicClock::shared()) {}

SystemSampler::SystemSampler(std::unique_ptr<SamplerProviders> providers, sys::Clock& clock)
    : clock_(clock)
    , queue_(
          std::make_unique<sys::SerialQueue>("dev.rumo.sampler", sys::SerialQueue::Priority::utility, clock))
    , providers_(std::move(providers))
    , productName_(providers_->productName()) {
    const auto all = allCases<ModuleID>();
    modules_.insert(all.begin(), all.end());
}

SystemSampler::~SystemSampler() {
    // Member order alone would let a tick reach providers that are already gone.
    queue_->sync([this] { retireTimer(); });
    queue_.reset();
    destroyRetiredHandlers();
    providers_.reset();
}

std::chrono::milliseconds SystemSampler::leeway(double interval) {
    return saturated<std::chrono::milliseconds>(interval * 100);
}

void SystemSampler::start(double interval, std::vector<ModuleID> modules, bool usageOnly, Handler handler) {
    destroyRetiredHandlers();
    auto shared = std::make_shared<const Handler>(std::move(handler));
    queue_->async([this, interval, modules = std::move(modules), usageOnly, shared]() mutable {
        retireTimer(); // before the new one exists, so two timers never fire
        modules_ = std::set<ModuleID>(modules.begin(), modules.end());
        usageOnly_ = usageOnly;
        handler_ = std::move(shared); // this block holds it no longer, so it never goes with the block
        auto timer = std::make_unique<sys::RepeatingTimer>(*queue_);
        timer->schedule(clock_.now(), saturated<std::chrono::nanoseconds>(interval * 1e9), leeway(interval));
        timer->setHandler([this, handler = handler_.get()] {
            Snapshot snapshot = collect();
            if (*handler) {
                (*handler)(std::move(snapshot));
            }
        });
        timer_ = std::move(timer);
        timer_->resume();
    });
}

void SystemSampler::stop() {
    destroyRetiredHandlers();
    queue_->async([this] { retireTimer(); });
}

void SystemSampler::retireTimer() {
    if (timer_) {
        timer_
            ->cancel(); // the timer's own captures (a borrowed pointer) go here; the handler itself does not
        timer_.reset();
    }
    if (handler_) {
        std::lock_guard lock(retiredMutex_);
        retired_.push_back(std::move(handler_));
    }
}

void SystemSampler::destroyRetiredHandlers() {
    std::vector<std::shared_ptr<const Handler>> retired;
    {
        std::lock_guard lock(retiredMutex_);
        retired.swap(retired_);
    }
}

Snapshot SystemSampler::sampleNow() {
    return queue_->sync([this] { return collect(); });
}

std::string SystemSampler::describeStates() {
    return queue_->sync([this] { return providers_->describeCPU() + providers_->describeGPU(); });
}

void SystemSampler::waitUntilIdle() {
    queue_->waitUntilIdle();
}

Snapshot SystemSampler::collect() {
    // One uptime for the process, network and GPU-energy readings of this tick.
    const double now = static_cast<double>(clock_.now()) / 1e9;

    if (wants(ModuleID::processes)) {
        // The helper lists every process, so a held list serves the odd ticks; a missing one is retried.
        if (tick_ % 2 == 0 || !lastProcesses_.hasValue()) {
            lastProcesses_ = providers_->processes(now);
        }
    }
    ++tick_;
    // After the batch, which may wait on the helper.
    const auto time = std::chrono::system_clock::now();

    auto cpu = wants(ModuleID::cpu) ? providers_->cpu(!usageOnly_) : turnedOff<CPUSample>();
    auto memory = wants(ModuleID::memory) ? providers_->memory() : turnedOff<MemorySample>();
    auto network = wants(ModuleID::network) ? providers_->network(now) : turnedOff<NetworkSample>();
    auto processes = wants(ModuleID::processes) ? lastProcesses_ : turnedOff<ProcessList>();
    auto gpu = wants(ModuleID::gpu) ? providers_->gpu() : turnedOff<GPUSample>();
    // The GPU energy is read only here, so only while power is on, whether or not the GPU module is.
    auto power =
        wants(ModuleID::power) ? providers_->power(providers_->gpuWatts(now)) : turnedOff<PowerSample>();

    return Snapshot{
        time,           std::move(cpu),   std::move(memory), std::move(network), std::move(processes),
        std::move(gpu), std::move(power), productName_};
}

} // namespace rumo
