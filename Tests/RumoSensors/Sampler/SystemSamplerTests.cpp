/*
 * Drives the sampler with a manual clock and providers that record every call, so order, timing
 * and threads can be checked exactly. A tick runs on the sampler's queue, calls the providers for
 * the modules that are on and passes a snapshot to the handler there. The tests wait for the queue
 * to go idle before they read what it wrote, which is why the shared log and snapshots need no
 * lock. Ticks are also counted across restarts, because the process list is refreshed by tick
 * parity.
 */
#include "Platform/Clock.h"
#include "RumoSensors/Sampler/SamplerProviders.h"
#include "RumoSensors/Sampler/SystemSampler.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace rumo;
using Strings = std::vector<std::string>;

namespace {

constexpr std::uint64_t second = 1'000'000'000;

// The batch number doubles as the pid of its only row, so a test can tell from a snapshot which
// answer the sampler is holding.
ProcessList batch(int number) {
    ProcessSample row;
    row.pid = number;
    return ProcessList{{row}, {}, false, false};
}

// What the recording providers saw; shared with the test because the sampler owns the providers.
struct Calls {
    Strings log;
    // A test that queues a numbered batch here must set the counter below to match, or the
    // generated batches would repeat its number.
    std::deque<Reading<ProcessList>> processResults; // answers in turn; then numbered batches
    int batches = 0;
    std::thread::id thread; // where the providers were last called
    std::thread::id closedOn;
};

class RecordingProviders final : public SamplerProviders {
public:
    explicit RecordingProviders(std::shared_ptr<Calls> calls)
        : calls_(std::move(calls)) {}
    // Leaves its mark in the shared record, which outlives the providers, so the test can still
    // see when and on which thread they were destroyed.
    ~RecordingProviders() override {
        calls_->log.push_back("closed");
        calls_->closedOn = std::this_thread::get_id();
    }

    std::optional<std::string> productName() override { return "Test Machine"; }
    Reading<CPUSample> cpu(bool detail) override {
        note(detail ? "cpu" : "cpu usage only");
        return Reading<CPUSample>::unavailable("cpu double");
    }
    Reading<MemorySample> memory() override {
        note("memory");
        return Reading<MemorySample>::unavailable("memory double");
    }
    Reading<NetworkSample> network(double now) override {
        note("network", now);
        return Reading<NetworkSample>::of({1, 2});
    }
    // Logs the call even when the queued answer is a failure, so the log counts requests, not
    // successes.
    Reading<ProcessList> processes(double now) override {
        note("processes", now);
        if (!calls_->processResults.empty()) {
            auto result = calls_->processResults.front();
            calls_->processResults.pop_front();
            return result;
        }
        return Reading<ProcessList>::of(batch(++calls_->batches));
    }
    Reading<GPUSample> gpu() override {
        note("gpu");
        return Reading<GPUSample>::unavailable("gpu double");
    }
    Reading<double> gpuWatts(double now) override {
        note("gpuWatts", now);
        return Reading<double>::of(7.5);
    }
    // Passes the GPU watts on unchanged, which lets a test see that the sampler hands the result
    // of gpuWatts() to this call.
    Reading<PowerSample> power(const Reading<double>& gpuWatts) override {
        note("power");
        return Reading<PowerSample>::of({20, Reading<double>::unavailable("no adapter"), gpuWatts});
    }
    std::string describeCPU() override { return "cpu report\n"; }
    std::string describeGPU() override { return "gpu report\n"; }

private:
    void note(const std::string& call) {
        calls_->log.push_back(call);
        calls_->thread = std::this_thread::get_id();
    }
    // Stream formatting drops trailing zeros, so 12.5 is logged as "12.5"; std::to_string would
    // give "12.500000" and break the expected strings.
    void note(const std::string& call, double now) {
        std::ostringstream text;
        text << call << "(" << now << ")";
        note(text.str());
    }
    std::shared_ptr<Calls> calls_;
};

const std::vector<ModuleID> allModules{ModuleID::cpu,       ModuleID::memory, ModuleID::network,
                                       ModuleID::processes, ModuleID::gpu,    ModuleID::power};

// The clock and the call record are declared before the sampler, because its initializer uses both
// and they must outlive it. A test may replace the sampler and the record, but has to replace the
// record first so that the new providers write to it.
struct SystemSamplerTest : ::testing::Test {
    // 12.5 s, the time that shows up in the recorded calls. The fraction shows that it is passed
    // on in seconds without being cut to a whole number.
    sys::ManualClock clock{12 * second + second / 2};
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
    std::unique_ptr<SystemSampler> sampler =
        std::make_unique<SystemSampler>(std::make_unique<RecordingProviders>(calls), clock);
    std::vector<Snapshot> snapshots; // appended on the sampler queue
    std::thread::id handlerThread;

    // Returns only after the immediate first tick has finished, so the caller may read the
    // snapshots at once. Calling it again on a running sampler restarts it.
    void start(double interval, std::vector<ModuleID> modules = allModules, bool usageOnly = false) {
        sampler->start(interval, std::move(modules), usageOnly, [this](Snapshot snapshot) {
            handlerThread = std::this_thread::get_id();
            snapshots.push_back(std::move(snapshot));
        });
        sampler->waitUntilIdle();
    }
    // Waits for the ticks that the new time made due, so counts can be compared right after the
    // call.
    void advance(std::uint64_t nanoseconds) {
        clock.advance(nanoseconds);
        sampler->waitUntilIdle();
    }
    // How many times the helper was asked so far.
    long asks() const {
        return std::count_if(calls->log.begin(), calls->log.end(),
                             [](const std::string& call) { return call.starts_with("processes"); });
    }
};

// The pid of the first row is the batch number; no value means the snapshot carries no list.
std::optional<int> heldBatch(const Snapshot& snapshot) {
    if (const ProcessList* list = snapshot.processes.valuePtr()) {
        return list->top.at(0).pid;
    }
    return std::nullopt;
}

} // namespace

TEST_F(SystemSamplerTest, CollectsInTheFixedOrderAndLeavesModulesThatAreOffUntouched) {
    struct Case {
        std::vector<ModuleID> modules;
        bool usageOnly;
        Strings calls;
    };
    const std::vector<Case> cases{
        {allModules,
         false,
         {"processes(12.5)", "cpu", "memory", "network(12.5)", "gpu", "gpuWatts(12.5)", "power"}},
        {allModules,
         true,
         {"processes(12.5)", "cpu usage only", "memory", "network(12.5)", "gpu", "gpuWatts(12.5)", "power"}},
        // Order and duplicates do not matter; the GPU energy is read for power even with the GPU off.
        {{ModuleID::power, ModuleID::cpu, ModuleID::power}, false, {"cpu", "gpuWatts(12.5)", "power"}},
        {{ModuleID::gpu}, false, {"gpu"}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.calls));
        // The old providers keep their own reference to the previous record, so the "closed" they
        // log on destruction does not land in the new one. A new sampler also starts again at tick
        // 0, where the process list is asked for.
        calls = std::make_shared<Calls>();
        sampler = std::make_unique<SystemSampler>(std::make_unique<RecordingProviders>(calls), clock);
        snapshots.clear();
        start(1, c.modules, c.usageOnly);
        // Stopping and then draining the queue makes sure that exactly one tick is in the log.
        sampler->stop();
        sampler->waitUntilIdle();
        EXPECT_EQ(calls->log, c.calls);
        ASSERT_EQ(snapshots.size(), 1u);

        const Snapshot& s = snapshots[0];
        const auto on = [&](ModuleID m) {
            return std::find(c.modules.begin(), c.modules.end(), m) != c.modules.end();
        };
        const std::optional<std::string> off = "module is turned off";
        EXPECT_EQ(s.cpu.reason(), on(ModuleID::cpu) ? "cpu double" : off);
        EXPECT_EQ(s.memory.reason(), on(ModuleID::memory) ? "memory double" : off);
        EXPECT_EQ(s.network.reason(), on(ModuleID::network) ? std::nullopt : off);
        EXPECT_EQ(s.processes.reason(), on(ModuleID::processes) ? std::nullopt : off);
        EXPECT_EQ(s.gpu.reason(), on(ModuleID::gpu) ? "gpu double" : off);
        if (on(ModuleID::power)) {
            // 7.5 comes from gpuWatts(), so it must have run before power() even in the case where
            // the GPU module is off.
            EXPECT_EQ(s.power.valuePtr()->gpuWatts, Reading<double>::of(7.5));
        } else {
            EXPECT_EQ(s.power.reason(), off);
        }
        EXPECT_EQ(s.productName, "Test Machine");
    }
}

TEST_F(SystemSamplerTest, HelperIsAskedOnEvenTicksAndOnEveryTickWhileNoListIsHeld) {
    const auto broken = Reading<ProcessList>::unavailable("rumo-helper is missing or stopped answering");
    calls->processResults = {Reading<ProcessList>::of(batch(1)), broken};
    // Generated batches then continue at 2, after the queued batch 1.
    calls->batches = 1;

    std::vector<std::optional<int>> held;
    std::vector<long> asked;
    for (int tick = 0; tick < 7; ++tick) {
        // Takes a tick directly, without a timer or a handler; such ticks count towards the parity
        // as well.
        held.push_back(heldBatch(sampler->sampleNow()));
        asked.push_back(asks());
    }
    // Tick 1 keeps batch 1; tick 2's failure is retried on odd tick 3; tick 5 keeps batch 3.
    EXPECT_EQ(asked, (std::vector<long>{1, 1, 2, 3, 4, 4, 5}));
    EXPECT_EQ(held, (std::vector<std::optional<int>>{1, 1, std::nullopt, 2, 3, 3, 4}));
}

// If a restart set the tick count back to 0, the second start would ask again. If ticks without
// the process module were not counted, the last start would be tick 2 and ask too. Either slip
// would raise the count of one request.
TEST_F(SystemSamplerTest, RefreshParityCarriesOnAcrossRestartsAndTicksWithProcessesOff) {
    std::vector<ModuleID> withoutProcesses = allModules;
    std::erase(withoutProcesses, ModuleID::processes);

    start(1); // tick 0 asks
    start(1); // a restart ticks at once: tick 1 keeps the list
    sampler->stop();
    start(1, withoutProcesses); // tick 2 counts without asking
    start(1);                   // tick 3 is odd and a list is held
    EXPECT_EQ(asks(), 1);
    advance(second); // tick 4 asks
    EXPECT_EQ(asks(), 2);

    ASSERT_EQ(snapshots.size(), 5u);
    EXPECT_EQ(heldBatch(snapshots[1]), 1);
    EXPECT_EQ(snapshots[2].processes.reason(), "module is turned off");
    EXPECT_EQ(heldBatch(snapshots[3]), 1);
    EXPECT_EQ(heldBatch(snapshots[4]), 2);
}

TEST_F(SystemSamplerTest, TicksAtOnceThenOncePerIntervalOnTheSamplerQueue) {
    start(2);
    EXPECT_EQ(snapshots.size(), 1u) << "the first tick does not wait an interval";
    // One nanosecond short of the interval, so the next step shows that the tick falls exactly on
    // it.
    advance(2 * second - 1);
    EXPECT_EQ(snapshots.size(), 1u);
    advance(1);
    EXPECT_EQ(snapshots.size(), 2u);

    start(2); // replaces the timer: one tick now, then one per interval, not two
    EXPECT_EQ(snapshots.size(), 3u);
    // A leftover first timer would fire here as well and give five snapshots.
    advance(2 * second);
    EXPECT_EQ(snapshots.size(), 4u);

    sampler->stop();
    advance(10 * second);
    EXPECT_EQ(snapshots.size(), 4u);

    EXPECT_NE(handlerThread, std::this_thread::get_id());
    EXPECT_EQ(handlerThread, calls->thread) << "the handler runs where the providers do";
}

TEST(SystemSamplerLeeway, IsATenthOfTheIntervalTruncatedToWholeMilliseconds) {
    // The most whole milliseconds that still fit a 64-bit nanosecond count, and so the cap for
    // oversized intervals.
    const long long longest =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds::max()).count();
    const std::vector<std::pair<double, long long>> cases{{0.5, 50},
                                                          {1.25, 125},
                                                          {10, 1000},
                                                          {0.29, 28} /* 28.999… is cut, not rounded */,
                                                          // Doubles no timer can hold give a leeway it can.
                                                          {std::numeric_limits<double>::quiet_NaN(), 0},
                                                          {-1, 0},
                                                          {1e300, longest},
                                                          {std::numeric_limits<double>::infinity(), longest}};
    // A tenth of the interval in milliseconds is the interval times 100: 1.25 s gives 125.
    for (const auto& [interval, millis] : cases) {
        EXPECT_EQ(SystemSampler::leeway(interval).count(), millis) << interval;
    }
}

// Infinity, a huge number and NaN have no usable next deadline. The first tick still happens, and
// even 1000 s later no second one follows.
TEST_F(SystemSamplerTest, AnIntervalNoTimerCanHoldTicksOnceAndNeverAgain) {
    for (double interval :
         {std::numeric_limits<double>::infinity(), 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        snapshots.clear();
        start(interval);
        advance(1000 * second);
        EXPECT_EQ(snapshots.size(), 1u) << interval;
    }
}

TEST_F(SystemSamplerTest, DescribeStatesJoinsTheCPUAndGPUReports) {
    EXPECT_EQ(sampler->describeStates(), "cpu report\ngpu report\n");
}

TEST_F(SystemSamplerTest, TeardownStopsTheTimerBeforeTheProvidersClose) {
    start(1);
    // Uses the clock itself, not the helper that waits, so the tick may still be pending or
    // running when the sampler is destroyed.
    clock.advance(second); // due while the sampler goes away
    sampler.reset();
    // Either 1 or 2, depending on whether the due tick got in before the teardown; the checks
    // below hold for both.
    const std::size_t ticks = snapshots.size();
    clock.advance(5 * second);

    EXPECT_EQ(snapshots.size(), ticks);
    EXPECT_EQ(calls->log.back(), "closed") << "no provider is called once they close";
    // Every full tick calls power() once, so equal counts mean that no tick reached the providers
    // without also delivering its snapshot.
    EXPECT_EQ(std::count(calls->log.begin(), calls->log.end(), "power"), static_cast<long>(ticks));
    // The providers are destroyed on the thread that resets the sampler, not on its queue.
    EXPECT_EQ(calls->closedOn, std::this_thread::get_id());
}

// Records the thread that destroys the handler holding it.
struct DestroyedOn {
    explicit DestroyedOn(std::shared_ptr<std::thread::id> at)
        : where(std::move(at)) {}
    ~DestroyedOn() { *where = std::this_thread::get_id(); }
    std::shared_ptr<std::thread::id> where;
};

TEST_F(SystemSamplerTest, HandlersAreDestroyedOnTheOwnersThreadNeverOnTheQueue) {
    const auto owner = std::this_thread::get_id();
    auto handlerWith = [this](const std::shared_ptr<std::thread::id>& where) {
        // Copies of the handler share one mark, so the thread is recorded only when the last copy
        // goes.
        return [this, mark = std::make_shared<DestroyedOn>(where)](Snapshot snapshot) {
            snapshots.push_back(std::move(snapshot));
        };
    };
    std::vector<std::shared_ptr<std::thread::id>> where;
    for (int i = 0; i < 3; ++i) {
        where.push_back(std::make_shared<std::thread::id>());
    }

    sampler->start(1, allModules, false, handlerWith(where[0]));
    sampler->waitUntilIdle();
    sampler->start(1, allModules, false, handlerWith(where[1])); // replaces the first on the queue
    sampler->waitUntilIdle();
    EXPECT_EQ(*where[0], std::thread::id()) << "let go by the queue, not yet destroyed";
    sampler->stop(); // destroys the first here
    // Draining lets the queue give up the second handler, which the next start() can then destroy
    // on this thread.
    sampler->waitUntilIdle();
    EXPECT_EQ(*where[0], owner);
    EXPECT_EQ(*where[1], std::thread::id());

    sampler->start(1, allModules, false, handlerWith(where[2])); // destroys the second
    // Checked before waiting for the queue, so the destruction must have happened inside start()
    // itself.
    EXPECT_EQ(*where[1], owner);
    sampler->waitUntilIdle();
    sampler.reset(); // the running one goes with the sampler
    EXPECT_EQ(*where[2], owner);
    // One immediate tick for each of the three starts; the clock never moves in this test.
    EXPECT_EQ(snapshots.size(), 3u);
}
