/*
 * Runs the three rules behind the control pop-up without a window: which modules count as
 * unreadable, which process row a key names, and what a press on the login row does. The first and
 * last are driven by tables, where a loop feeds each case to the rule and compares the result with
 * the expected value. The login cases also share a record with a fake login item, so the test can
 * set its state beforehand and read afterwards what the rule asked of it.
 */
#include "FakeLoginItem.h"
#include "RumoApp/Control/ControlRules.h"
#include "RumoApp/Control/LoginItemRow.h"
#include "Support/RecordingLog.h"

#include <gtest/gtest.h>

namespace rumo::app {
namespace {

// Starts from a full sample and knocks out just the listed readings, so a case differs from the
// healthy snapshot only in what it names. An empty list gives the sample unchanged, and a module
// listed twice is simply overwritten again.
Snapshot withoutReadings(std::vector<ModuleID> missing) {
    Snapshot snapshot = Snapshot::sample(4, 4, 6);
    for (ModuleID module : missing) {
        if (module == ModuleID::network) {
            snapshot.network = Reading<NetworkSample>::unavailable("no interface counters");
        } else if (module == ModuleID::gpu) {
            snapshot.gpu = Reading<GPUSample>::unavailable("no GPU driver statistics");
        } else if (module == ModuleID::power) {
            snapshot.power = Reading<PowerSample>::unavailable("no power readings");
        } else if (module == ModuleID::cpu) {
            snapshot.cpu = Reading<CPUSample>::unavailable("no tick counters");
        } else if (module == ModuleID::memory) {
            snapshot.memory = Reading<MemorySample>::unavailable("no memory statistics");
        } else {
            // The process list is the fallback branch: a module ID without a branch of its own
            // above would end up here too.
            snapshot.processes = Reading<ProcessList>::unavailable("no helper");
        }
    }
    return snapshot;
}

// A module is reported only if it is switched on, not hidden and lacks a reading in an existing
// snapshot. With all six unreadable the answer is still three, as CPU, memory and processes are
// never reported.
TEST(UnreadableModules, OnlyShownNetworkGPUAndPowerWithoutAReadingCount) {
    Config gpuHidden;
    gpuHidden.hidden = {ModuleID::gpu};
    Config networkOff;
    networkOff.modules = {ModuleID::cpu, ModuleID::memory};
    const std::vector<ModuleID> everything{ModuleID::cpu,       ModuleID::memory, ModuleID::network,
                                           ModuleID::processes, ModuleID::gpu,    ModuleID::power};
    struct Case {
        const char* name;
        Config config;
        // Empty means nothing has been measured yet, which must give an empty set and not a full
        // one.
        std::optional<Snapshot> snapshot;
        std::set<ModuleID> expected;
    };
    const std::vector<Case> cases{
        {"gpu shown, no reading", Config{}, withoutReadings({ModuleID::gpu}), {ModuleID::gpu}},
        {"gpu hidden, no reading", gpuHidden, withoutReadings({ModuleID::gpu}), {}},
        {"network off, no reading", networkOff, withoutReadings({ModuleID::network}), {}},
        {"nothing readable",
         Config{},
         withoutReadings(everything),
         {ModuleID::network, ModuleID::gpu, ModuleID::power}},
        {"everything readable", Config{}, Snapshot::sample(4, 4, 6), {}},
        {"no snapshot yet", Config{}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unreadableModules(c.config, c.snapshot), c.expected) << c.name;
    }
}

// Both figures are fixed at 1, so rows made here differ by pid and name alone.
ProcessSample row(std::int32_t pid, std::string name) {
    return {pid, std::move(name), 1, 1};
}

TEST(ProcessRow, LooksInTheCPUListThenTheMemoryList) {
    Snapshot snapshot = Snapshot::sample(4, 4, 0);
    ProcessSample inBoth = row(10, "in both");
    ProcessSample memoryOnly = row(20, "memory only");
    // The path in the fifth field changes the key: this row is looked up by "/opt/Suite.app",
    // while rows without a path go by "pid" and the number.
    ProcessSample app{30, "Suite", 1, 1, "/opt/Suite.app"};
    ProcessSample appByMemory = app;
    appByMemory.memoryBytes = 99; // the lists may hold different figures for the same row
    // The first list is the CPU one, the second the memory one.
    snapshot.processes = Reading<ProcessList>::of({{inBoth, app}, {memoryOnly, appByMemory, inBoth}});

    EXPECT_EQ(processRow(snapshot, "pid 20"), memoryOnly) << "a row only in the memory list is found";
    EXPECT_EQ(processRow(snapshot, "pid 10"), inBoth);
    // The two rows differ in memoryBytes alone, 1 against 99, so equality shows which list
    // answered.
    EXPECT_EQ(processRow(snapshot, "/opt/Suite.app"), app) << "the CPU list's row comes first";
    EXPECT_EQ(processRow(snapshot, "pid 40"), std::nullopt) << "a stale key";
    EXPECT_EQ(processRow(std::nullopt, "pid 10"), std::nullopt);
    snapshot.processes = Reading<ProcessList>::unavailable("no helper");
    EXPECT_EQ(processRow(snapshot, "pid 10"), std::nullopt);
}

TEST(PressLoginItem, SwitchesAndLogsTheChangeByTheCasesNames) {
    const sys::Log log("lifecycle");
    struct Case {
        LoginItemState before;
        std::optional<std::string> failure;
        std::optional<LoginItemState> after;
        // The values passed to the login item, in order: true registers, false unregisters, and an
        // empty list means it was never asked.
        std::vector<bool> sets;
        std::vector<sys::LogRecord> logged;
    };
    using sys::LogLevel;
    // A failed switch is still logged as a change. From off with "Permission denied", the rule
    // asks for true, logs the error first, then "off -> off", and returns off. States with nothing
    // to switch return no value and log nothing.
    const std::vector<Case> cases{
        {LoginItemState::off,
         std::nullopt,
         LoginItemState::on,
         {true},
         {{LogLevel::info, "lifecycle", "login item: off -> on"}}},
        {LoginItemState::on,
         std::nullopt,
         LoginItemState::off,
         {false},
         {{LogLevel::info, "lifecycle", "login item: on -> off"}}},
        {LoginItemState::off,
         "Permission denied",
         LoginItemState::off,
         {true},
         {{LogLevel::error, "lifecycle", "login item: register failed: Permission denied"},
          {LogLevel::info, "lifecycle", "login item: off -> off"}}},
        {LoginItemState::on,
         "Read-only file system",
         LoginItemState::on,
         {false},
         {{LogLevel::error, "lifecycle", "login item: unregister failed: Read-only file system"},
          {LogLevel::info, "lifecycle", "login item: on -> on"}}},
        {LoginItemState::needsApproval,
         std::nullopt,
         LoginItemState::needsApproval,
         {},
         {{LogLevel::info, "lifecycle", "login item: needsApproval -> needsApproval"}}},
        {LoginItemState::notInstalled, std::nullopt, std::nullopt, {}, {}},
        {LoginItemState::unknown, std::nullopt, std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        // A new recorder for each case keeps the records of earlier cases out of the comparison.
        testing::RecordingLog recorded;
        auto record = std::make_shared<test::FakeLoginItem::Record>();
        record->state = c.before;
        record->failure = c.failure;
        test::FakeLoginItem item(record);
        EXPECT_EQ(pressLoginItem(item, log), c.after) << name(c.before);
        EXPECT_EQ(record->sets, c.sets) << name(c.before);
        EXPECT_EQ(recorded.records(), c.logged) << name(c.before);
        EXPECT_EQ(record->settingsOpened, 0) << "only the delegate opens the settings";
    }
}

} // namespace
} // namespace rumo::app
