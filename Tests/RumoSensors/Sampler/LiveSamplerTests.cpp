// The real sampler on the machine the suite runs on: real providers over "/", the real clock and the built
// helper. It checks only what holds on any Linux machine, loaded CI runners included, so every wait is
// a generous deadline and no figure is compared with a timing.

#include "Platform/Clock.h"
#include "RumoCore/Model/ModuleID.h"
#include "RumoCore/Model/RawValue.h"
#include "RumoCore/Model/Snapshot.h"
#include "RumoSensors/Processes/ProcessProvider.h"
#include "RumoSensors/Sampler/SystemProviders.h"
#include "RumoSensors/Sampler/SystemSampler.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace rumo {
namespace {

const std::string builtHelper = std::string(RUMO_BINARY_DIR) + "/Sources/rumo-helper/rumo-helper";

constexpr const char* waiting = "waiting for a second sample";
constexpr const char* helperGone = "rumo-helper is missing or stopped answering";

// The ids of the cpuN lines of /proc/stat: the CPUs online now.
std::set<int> onlineCPUs() {
    std::set<int> ids;
    std::ifstream stat("/proc/stat");
    for (std::string line; std::getline(stat, line);) {
        if (line.size() > 3 && line.compare(0, 3, "cpu") == 0 &&
            std::isdigit(static_cast<unsigned char>(line[3]))) {
            ids.insert(std::stoi(line.substr(3)));
        }
    }
    return ids;
}

std::uint64_t memTotalBytes() {
    std::ifstream meminfo("/proc/meminfo");
    for (std::string key; meminfo >> key;) {
        std::uint64_t kilobytes = 0;
        meminfo >> kilobytes;
        if (key == "MemTotal:") {
            return kilobytes * 1024;
        }
        meminfo.ignore(1 << 16, '\n');
    }
    return 0;
}

bool ownedByThisUser(std::int32_t pid) {
    struct stat info {};
    return ::stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 && info.st_uid == ::getuid();
}

// Walks the encoded snapshot, so that every nested reading (a core's frequency, a temperature, the
// pressure, the adapter watts) is covered as well as the modules.
void expectSound(const nlohmann::json& j, const std::string& path) {
    if (j.is_number_float()) {
        EXPECT_TRUE(std::isfinite(j.get<double>())) << path << " is " << j.get<double>();
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            expectSound(j[i], path + "[" + std::to_string(i) + "]");
        }
    } else if (j.is_object()) {
        if (auto it = j.find("unavailable"); it != j.end() && j.size() == 1) {
            const auto& reason = it->at("_0");
            EXPECT_TRUE(reason.is_string() && !reason.get<std::string>().empty()) << path << " has no reason";
        }
        for (const auto& [key, value] : j.items()) {
            expectSound(value, path + "." + key);
        }
    }
}

void expectCPU(const Reading<CPUSample>& reading, bool first, const std::set<int>& online) {
    const CPUSample* cpu = reading.valuePtr();
    if (first) {
        // The first tick only stores the counters.
        EXPECT_TRUE(cpu || reading.reason() == waiting) << *reading.reason();
    }
    if (!cpu) {
        EXPECT_TRUE(first) << "cpu: " << *reading.reason();
        return;
    }
    std::set<int> ids;
    for (const auto& core : cpu->cores) {
        EXPECT_TRUE(ids.insert(core.id).second) << "core " << core.id << " twice";
        EXPECT_GE(core.usage, 0) << "core " << core.id;
        EXPECT_LE(core.usage, 1) << "core " << core.id;
    }
    for (int id : online) {
        EXPECT_TRUE(ids.contains(id)) << "no core for cpu" << id;
    }
    EXPECT_GE(cpu->cores.size(), std::thread::hardware_concurrency());
}

void expectMemory(const Reading<MemorySample>& reading, std::uint64_t memTotal) {
    const MemorySample* memory = reading.valuePtr();
    ASSERT_TRUE(memory) << "memory: " << *reading.reason();
    // The installed memory: MemTotal leaves out what the firmware and the kernel keep for themselves.
    EXPECT_GE(memory->total, memTotal);
    EXPECT_LE(memory->used, memory->total);
    EXPECT_LE(memory->swapUsed, memory->swapTotal);
}

void expectNetwork(const Reading<NetworkSample>& reading, bool first) {
    if (const NetworkSample* network = reading.valuePtr()) {
        EXPECT_FALSE(first) << "the first tick has nothing to measure against";
        for (double rate : {network->downBytesPerSecond, network->upBytesPerSecond}) {
            EXPECT_TRUE(std::isfinite(rate) && rate >= 0) << rate;
        }
        return;
    }
    const std::string reason = *reading.reason();
    if (first) {
        EXPECT_TRUE(reason == waiting || reason == "interface statistics unavailable") << reason;
    } else {
        EXPECT_TRUE(reason == "interface statistics unavailable" || reason == "counters reset") << reason;
    }
}

// A helper that is slow under load is restarted, which costs a batch or two.
void expectProcesses(const Reading<ProcessList>& reading) {
    const ProcessList* list = reading.valuePtr();
    if (!list) {
        const std::string reason = *reading.reason();
        EXPECT_TRUE(reason == waiting || reason == helperGone) << reason;
        return;
    }
    EXPECT_FALSE(list->top.empty());
    EXPECT_FALSE(list->byMemory.empty());
    EXPECT_LE(list->top.size(), std::size_t(SystemProviders::processLimit));
    EXPECT_LE(list->byMemory.size(), std::size_t(SystemProviders::processLimit));
    EXPECT_FALSE(list->coversAllUsers) << "the built helper is not the privileged copy";
    EXPECT_FALSE(list->helperOutdated);

    for (std::size_t i = 1; i < list->top.size(); ++i) {
        EXPECT_FALSE(ProcessSample::comesBefore(list->top[i], list->top[i - 1], ProcessSort::cpu))
            << "top row " << i << " " << list->top[i].name;
    }
    for (std::size_t i = 1; i < list->byMemory.size(); ++i) {
        EXPECT_GE(list->byMemory[i - 1].memoryBytes, list->byMemory[i].memoryBytes)
            << "memory row " << i << " " << list->byMemory[i].name;
    }

    // This process is often outranked on a busy machine, so any process of this user will do (the helper
    // itself is one); a folded row counts as its first member's.
    bool ours = false;
    for (const auto* rows : {&list->top, &list->byMemory}) {
        for (const auto& row : *rows) {
            EXPECT_GT(row.pid, 0);
            EXPECT_FALSE(row.name.empty()) << "pid " << row.pid;
            EXPECT_GE(row.cpuPercent, 0) << row.name;
            ours = ours || row.pid == ::getpid() || ownedByThisUser(row.pid);
        }
    }
    EXPECT_TRUE(ours) << "no process of this user is listed";
}

TEST(LiveSampler, TicksOnThisMachineAndLeavesNoChildBehind) {
    ASSERT_EQ(::access(builtHelper.c_str(), X_OK), 0) << "build rumo-helper first: " << builtHelper;

    std::mutex mutex;
    std::condition_variable ticked;
    std::vector<Snapshot> snapshots;
    bool listed = false;   // a process list after the first batch
    std::set<int> helpers; // every helper the sampler ran, for the check that none is left behind

    // The machine's providers as the app makes them, but with the helper just built: the app looks for its
    // helper beside its own executable, and a test binary has none there.
    auto providers = std::make_unique<SystemProviders>(HelperLocation{builtHelper, false});
    const SystemProviders* live = providers.get();
    auto sampler = std::make_unique<SystemSampler>(std::move(providers), sys::MonotonicClock::shared());
    const auto modules = allCases<ModuleID>();
    sampler->start(0.2, {modules.begin(), modules.end()}, false, [&](Snapshot snapshot) {
        std::lock_guard lock(mutex);
        if (int pid = live->helperPID(); pid > 0) { // the handler runs on the providers' queue
            helpers.insert(pid);
        }
        listed = listed || (!snapshots.empty() && snapshot.processes.hasValue());
        snapshots.push_back(std::move(snapshot));
        ticked.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        // A few ticks take about a second; the bound only stops a hang.
        ticked.wait_for(lock, 120s, [&] { return snapshots.size() >= 4 && listed; });
    }
    sampler->stop();
    sampler.reset();

    // The sampler is gone, so nothing runs the handler or touches the helper set any more.
    int status = 0;
    pid_t exited = ::waitpid(-1, &status, WNOHANG);
    EXPECT_LE(exited, 0) << "an exited child was left unreaped: " << exited;
    ASSERT_FALSE(helpers.empty()) << "no helper was started";
    for (int pid : helpers) {
        // ECHILD: reaped and no longer our child.
        const pid_t result = ::waitpid(pid, &status, WNOHANG);
        const int error = errno;
        EXPECT_EQ(result, -1) << "helper " << pid << " is still our child";
        EXPECT_EQ(error, ECHILD) << "helper " << pid;
    }

    ASSERT_GE(snapshots.size(), 4u);
    ASSERT_TRUE(listed) << "no process list after the first batch";
    const auto online = onlineCPUs();
    ASSERT_FALSE(online.empty());
    const std::uint64_t memTotal = memTotalBytes();
    ASSERT_GT(memTotal, 0u);

    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        SCOPED_TRACE("tick " + std::to_string(i));
        const Snapshot& snapshot = snapshots[i];
        const bool first = i == 0;
        expectSound(nlohmann::json(snapshot), "snapshot");
        expectCPU(snapshot.cpu, first, online);
        expectMemory(snapshot.memory, memTotal);
        expectNetwork(snapshot.network, first);
        if (first) {
            // The helper's first batch has no interval to measure CPU over.
            EXPECT_FALSE(snapshot.processes.hasValue());
        } else {
            expectProcesses(snapshot.processes);
        }
    }
}

} // namespace
} // namespace rumo
