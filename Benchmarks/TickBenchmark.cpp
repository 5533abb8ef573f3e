// One sampler tick over every module but processes on this machine, next to merely reading the files such a
// tick reads, in the same run:
//   pacedBareReads the bare reads a millisecond apart
//   timerTick      the sampler's own timer ticks, every millisecond: the process's CPU time per tick, so each
//                  tick pays its one wake-up of the queue and nothing for the benchmark's waiting
//   sampleNow      SystemSampler::sampleNow, which adds the caller's hop onto the queue and back
//   providerCalls  the same provider calls in the same order, on the calling thread
//   bareReads      open, read and close of each file the tick reads (and a listing of each directory it
//                  walks), the least any reader of the same sources must do
// The file list follows the Linux sources of each provider and keeps only what exists here: tick counters,
// cpufreq per CPU, meminfo, zram, pressure, the interface table, the DRM card, power supplies and RAPL, and
// on every fifth tick the temperature sensors (the CPU temperature's cadence).
//
//   bench_TickBenchmark [google benchmark flags]
//
// Every figure is CPU time of the whole process (the tick runs on the queue's thread). It prints the ratio of
// the timer's tick to the paced reads (the headline: what a running sampler costs over the least work) and of
// the back-to-back forms to the bare reads.

#include "Platform/Clock.h"
#include "RatioReporter.h"
#include "RumoSensors/Sampler/SystemProviders.h"
#include "RumoSensors/Sampler/SystemSampler.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using rumo::ModuleID;

const std::vector<ModuleID> modules = {ModuleID::cpu, ModuleID::memory, ModuleID::network, ModuleID::gpu,
                                       ModuleID::power};

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> entries(const std::string& directory, const std::string& prefix) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(directory.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name.rfind(prefix, 0) == 0 && name != "." && name != "..") {
                names.push_back(name);
            }
        }
        ::closedir(dir);
    }
    return names;
}

struct Sources {
    std::vector<std::string> files;
    std::vector<std::string> directories;
    std::vector<std::string> sensorFiles; // every fifth tick
    std::vector<std::string> sensorDirectories;

    void addFile(const std::string& path, std::vector<std::string>& to) {
        if (exists(path)) {
            to.push_back(path);
        }
    }
};

Sources tickSources() {
    Sources s;
    s.addFile("/proc/stat", s.files);
    s.addFile("/sys/devices/system/cpu/present", s.files);
    for (const auto& cpu : entries("/sys/devices/system/cpu", "cpu")) {
        const std::string freq = "/sys/devices/system/cpu/" + cpu + "/cpufreq/";
        s.addFile(freq + "stats/time_in_state", s.files);
        s.addFile(freq + "scaling_cur_freq", s.files);
    }
    s.addFile("/proc/meminfo", s.files);
    s.directories.push_back("/sys/block");
    for (const auto& zram : entries("/sys/block", "zram")) {
        s.addFile("/sys/block/" + zram + "/mm_stat", s.files);
    }
    s.addFile("/proc/pressure/memory", s.files);
    s.addFile("/proc/net/dev", s.files);
    for (const auto& card : entries("/sys/class/drm", "card")) {
        if (card.find('-') != std::string::npos) {
            continue; // connectors
        }
        const std::string base = "/sys/class/drm/" + card + "/";
        for (const char* file : {"device/gpu_busy_percent", "device/pp_dpm_sclk", "device/mem_info_gtt_used",
                                 "device/mem_info_vram_used", "gt_act_freq_mhz", "power/rc6_residency_ms"}) {
            s.addFile(base + file, s.files);
        }
        for (const auto& chip : entries(base + "device/hwmon", "hwmon")) {
            for (const char* file : {"/energy1_input", "/power1_average", "/temp1_input"}) {
                s.addFile(base + "device/hwmon/" + chip + file, s.files);
            }
        }
        break;
    }
    for (const auto& supply : entries("/sys/class/power_supply", "")) {
        const std::string base = "/sys/class/power_supply/" + supply + "/";
        for (const char* file : {"status", "online", "power_now", "voltage_now", "current_now"}) {
            s.addFile(base + file, s.files);
        }
    }
    for (const auto& zone : entries("/sys/class/powercap", "intel-rapl")) {
        s.addFile("/sys/class/powercap/" + zone + "/energy_uj", s.files);
    }
    s.sensorDirectories.push_back("/sys/class/hwmon");
    for (const auto& chip : entries("/sys/class/hwmon", "hwmon")) {
        for (const auto& input : entries("/sys/class/hwmon/" + chip, "temp")) {
            if (input.find("_input") != std::string::npos) {
                s.addFile("/sys/class/hwmon/" + chip + "/" + input, s.sensorFiles);
            }
        }
    }
    if (s.sensorFiles.empty()) {
        s.sensorDirectories.push_back("/sys/class/thermal");
        for (const auto& zone : entries("/sys/class/thermal", "thermal_zone")) {
            s.addFile("/sys/class/thermal/" + zone + "/temp", s.sensorFiles);
        }
    }
    return s;
}

double processSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void readFile(const std::string& path) {
    char buffer[16384];
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
    benchmark::DoNotOptimize(buffer);
}

void listDirectory(const std::string& path) {
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            benchmark::DoNotOptimize(entry);
        }
        ::closedir(dir);
    }
}

void readAll(const Sources& sources, std::size_t tick) {
    for (const auto& file : sources.files) {
        readFile(file);
    }
    for (const auto& directory : sources.directories) {
        listDirectory(directory);
    }
    if (tick % 5 == 0) {
        for (const auto& directory : sources.sensorDirectories) {
            listDirectory(directory);
        }
        for (const auto& file : sources.sensorFiles) {
            readFile(file);
        }
    }
}

void bareReads(benchmark::State& state) {
    const Sources sources = tickSources();
    std::size_t tick = 0;
    for (auto _ : state) {
        readAll(sources, tick++);
    }
    state.counters["files"] = static_cast<double>(sources.files.size());
}
BENCHMARK(bareReads)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The reads a millisecond apart, as the timer ticks: caches go cold in between, for the reads as for the
// tick.
void pacedBareReads(benchmark::State& state) {
    const Sources sources = tickSources();
    std::size_t tick = 0;
    for (auto _ : state) {
        const double before = processSeconds();
        readAll(sources, tick++);
        state.SetIterationTime(processSeconds() - before);
        ::usleep(1000);
    }
}
BENCHMARK(pacedBareReads)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

void timerTick(benchmark::State& state) {
    constexpr long batch = 50;
    std::mutex mutex;
    std::condition_variable done;
    long ticks = 0;
    long target = -1;
    rumo::SystemSampler sampler;
    sampler.start(0.001, modules, false, [&](const rumo::Snapshot&) {
        std::lock_guard lock(mutex);
        if (++ticks == target) {
            done.notify_one();
        }
    });
    for (auto _ : state) {
        std::unique_lock lock(mutex);
        target = ticks + batch;
        const double before = processSeconds();
        done.wait(lock, [&] { return ticks >= target; });
        state.SetIterationTime((processSeconds() - before) / batch);
    }
    sampler.stop();
    sampler.waitUntilIdle();
}
BENCHMARK(timerTick)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

void sampleNow(benchmark::State& state) {
    rumo::SystemSampler sampler;
    // Leaves the module choice in place with no timer running; the first tick sets the baselines.
    sampler.start(3600, modules, false, nullptr);
    sampler.waitUntilIdle();
    sampler.stop();
    sampler.waitUntilIdle();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sampler.sampleNow());
    }
}
BENCHMARK(sampleNow)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void providerCalls(benchmark::State& state) {
    rumo::SystemProviders providers;
    auto& clock = rumo::sys::MonotonicClock::shared();
    auto tick = [&] {
        const double now = static_cast<double>(clock.now()) / 1e9;
        benchmark::DoNotOptimize(providers.cpu(true));
        benchmark::DoNotOptimize(providers.memory());
        benchmark::DoNotOptimize(providers.network(now));
        benchmark::DoNotOptimize(providers.gpu());
        benchmark::DoNotOptimize(providers.power(providers.gpuWatts(now)));
    };
    tick();
    for (auto _ : state) {
        tick();
    }
}
BENCHMARK(providerCalls)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    rumo::benchmarks::RatioReporter reporter([](const benchmark::BenchmarkReporter::Run& run) {
        // The manual time of timerTick is already process CPU time.
        return run.run_name.str().find("manual_time") != std::string::npos ? run.GetAdjustedRealTime()
                                                                           : run.GetAdjustedCPUTime();
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("timerTick", "pacedBareReads");
    reporter.printRatio("sampleNow", "bareReads");
    reporter.printRatio("providerCalls", "bareReads");
    benchmark::Shutdown();
    return 0;
}
