// One rumo-helper batch over this machine's processes, next to the least any reader of the same /proc
// files must do, in the same run. Sleeping children bring the machine past 1,000 processes first.
//
//   bench_HelperBatchBenchmark [google benchmark flags]
//
// It prints the ratio of each helper form to the minimal reader and the helper's resident memory.

#include "Platform/Proc/ProcessTable.h"
#include "RatioReporter.h"
#include "rumo-helper/Batcher.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t wantedProcesses = 1000;
constexpr std::size_t printedRows = 2 * rumo::helper::rowLimit;

std::size_t countProcesses() {
    std::size_t n = 0;
    DIR* dir = ::opendir("/proc");
    while (const dirent* entry = ::readdir(dir)) {
        n += entry->d_name[0] >= '1' && entry->d_name[0] <= '9';
    }
    ::closedir(dir);
    return n;
}

std::vector<pid_t> sleepers;

void startSleepers() {
    for (std::size_t have = countProcesses(); have <= wantedProcesses + 20; ++have) {
        pid_t pid = ::fork();
        if (pid == 0) {
            for (;;) {
                ::pause();
            }
        }
        if (pid > 0) {
            sleepers.push_back(pid);
        }
    }
}

void stopSleepers() {
    for (pid_t pid : sleepers) {
        ::kill(pid, SIGKILL);
    }
    for (pid_t pid : sleepers) {
        ::waitpid(pid, nullptr, 0);
    }
}

// The floor: list /proc, read each process's stat and status whole and pick out the same four numbers
// with the plainest parsing, and read the names of as many processes as the helper prints.
void minimalReader(benchmark::State& state) {
    int proc = ::open("/proc", O_RDONLY | O_DIRECTORY);
    std::vector<int> pids;
    char buffer[4096];
    char path[64];
    for (auto _ : state) {
        pids.clear();
        DIR* dir = ::fdopendir(::dup(proc));
        ::rewinddir(dir); // the copy shares its offset with the last pass
        while (const dirent* entry = ::readdir(dir)) {
            int pid = std::atoi(entry->d_name);
            if (pid > 0) {
                pids.push_back(pid);
            }
        }
        ::closedir(dir);
        unsigned long long sum = 0;
        for (int pid : pids) {
            std::snprintf(path, sizeof path, "%d/stat", pid);
            int fd = ::openat(proc, path, O_RDONLY);
            if (fd < 0) {
                continue;
            }
            ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
            ::close(fd);
            if (n <= 0) {
                continue;
            }
            buffer[n] = 0;
            unsigned long long utime = 0, stime = 0, start = 0;
            const char* after = std::strrchr(buffer, ')');
            if (after) {
                std::sscanf(
                    after + 2,
                    "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %*d %*d %*d %*d %*d %*d %llu",
                    &utime, &stime, &start);
            }
            std::snprintf(path, sizeof path, "%d/status", pid);
            fd = ::openat(proc, path, O_RDONLY);
            if (fd < 0) {
                continue;
            }
            n = ::read(fd, buffer, sizeof buffer - 1);
            ::close(fd);
            if (n <= 0) {
                continue;
            }
            buffer[n] = 0;
            unsigned long long anon = 0, swap = 0;
            if (const char* at = std::strstr(buffer, "RssAnon:")) {
                anon = std::strtoull(at + 8, nullptr, 10);
            }
            if (const char* at = std::strstr(buffer, "VmSwap:")) {
                swap = std::strtoull(at + 7, nullptr, 10);
            }
            sum += utime + stime + start + anon + swap;
        }
        for (std::size_t i = 0; i < pids.size() && i < printedRows; ++i) {
            std::snprintf(path, sizeof path, "%d/comm", pids[i]);
            int fd = ::openat(proc, path, O_RDONLY);
            if (fd >= 0) {
                sum += static_cast<unsigned long long>(::read(fd, buffer, 64));
                ::close(fd);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["processes"] = static_cast<double>(pids.size());
    ::close(proc);
}

// The helper's batch logic in this process: the work itself, without the pipes.
void helperBatch(benchmark::State& state) {
    rumo::sys::ProcDirectory table(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    rumo::helper::Batcher batcher(table);
    std::string out;
    out.reserve(32 * 1024);
    std::uint64_t now = 1;
    batcher.batch(now, out);
    for (auto _ : state) {
        out.clear();
        batcher.batch(++now, out);
        benchmark::DoNotOptimize(out.data());
    }
}

// The built executable as the app uses it: one line feed written, one whole batch read back.
struct RunningHelper {
    pid_t pid = -1;
    int input = -1;
    int output = -1;
};
RunningHelper running;

RunningHelper startHelper() {
    RunningHelper helper;
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        return helper;
    }
    helper.pid = ::fork();
    if (helper.pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        const char* path = RUMO_BINARY_DIR "/Sources/rumo-helper/rumo-helper";
        char* argv[] = {const_cast<char*>(path), nullptr};
        char* envp[] = {nullptr};
        ::execve(path, argv, envp);
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    helper.input = in[1];
    helper.output = out[0];
    return helper;
}

bool askBatch(const RunningHelper& helper, std::string& buffer) {
    if (::write(helper.input, "\n", 1) != 1) {
        return false;
    }
    buffer.clear();
    char chunk[65536];
    for (;;) {
        auto memory = buffer.find("\nmemory\n");
        if (memory != std::string::npos && buffer.find("\n\n", memory + 7) != std::string::npos) {
            return true;
        }
        ssize_t n = ::read(helper.output, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

void helperExecutableBatch(benchmark::State& state) {
    std::string buffer;
    if (running.pid <= 0) {
        running = startHelper();
        if (!askBatch(running, buffer)) {
            state.SkipWithError("the built rumo-helper does not answer");
            return;
        }
    }
    for (auto _ : state) {
        if (!askBatch(running, buffer)) {
            state.SkipWithError("the helper stopped answering");
            return;
        }
    }
}

BENCHMARK(minimalReader)->Unit(benchmark::kMillisecond);
BENCHMARK(helperBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(helperExecutableBatch)->Unit(benchmark::kMillisecond);

long helperKilobytes(const char* field) {
    if (running.pid <= 0) {
        return -1;
    }
    std::string path = "/proc/" + std::to_string(running.pid) + "/status";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        return -1;
    }
    char line[256];
    long value = -1;
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, field, std::strlen(field)) == 0) {
            value = std::strtol(line + std::strlen(field), nullptr, 10);
        }
    }
    std::fclose(file);
    return value;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    startSleepers();
    std::printf("processes on this machine: %zu\n", countProcesses());
    rumo::benchmarks::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("helperBatch", "minimalReader");
    reporter.printRatio("helperExecutableBatch", "minimalReader");
    std::printf("helper resident memory: %ld kB now, %ld kB at most\n", helperKilobytes("VmRSS:"),
                helperKilobytes("VmHWM:"));
    if (running.pid > 0) {
        ::close(running.input);
        ::waitpid(running.pid, nullptr, 0);
    }
    stopSleepers();
    benchmark::Shutdown();
    return 0;
}
