// One rumo-helper batch over this machine's processes, next to the plainest full reader of the same /proc
// files, in the same run: at the machine's own count, then with 1,000 and with 5,000 extra sleeping
// children (started by the benchmark, killed and reaped after).
//
//   bench_HelperBatchBenchmark [google benchmark flags]
//
// It prints the ratio of each helper form to the reader at each count and the helper's resident memory.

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
#include <map>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Each benchmark sets the pool to its own count first, so a filter that skips some of them does
// not change the load on the others.
constexpr int extraCounts[] = {0, 1000, 5000};

// Process directories are the entries of /proc whose names start with a digit from 1 to 9. Names
// such as self or meminfo add 0.
std::size_t countProcesses() {
    std::size_t n = 0;
    DIR* dir = ::opendir("/proc");
    while (const dirent* entry = ::readdir(dir)) {
        n += entry->d_name[0] >= '1' && entry->d_name[0] <= '9';
    }
    ::closedir(dir);
    return n;
}

// Children that only sleep, as most of a busy machine's processes do.
class Sleepers {
public:
    // This also runs for the global pool on std::exit, so a failed fork still ends the children
    // already started.
    ~Sleepers() { resize(0); }

    // Grows or shrinks the pool to exactly `count` children. From 5000 to 1000, the fork loop does
    // nothing, the children at indices 1000 to 4999 are killed and reaped, and the first 1000
    // stay.
    void resize(std::size_t count) {
        const pid_t parent = ::getpid();
        while (pids_.size() < count) {
            pid_t pid = ::fork();
            if (pid == 0) {
                // A benchmark that dies must not leave thousands of children behind.
                ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
                // The death signal covers only a parent that dies after prctl. If it died between
                // fork and prctl, the child already has another parent and must leave by itself.
                // _exit skips the destructors, which would otherwise kill the sibling processes.
                if (::getppid() != parent) {
                    ::_exit(0);
                }
                for (;;) {
                    ::pause();
                }
            }
            if (pid < 0) {
                std::fprintf(stderr, "fork: %s\n", std::strerror(errno));
                std::exit(1);
            }
            pids_.push_back(pid);
        }
        const std::size_t keep = count;
        // All are signalled before the first wait, so they die side by side. Reaping then removes
        // their entries from /proc, where zombies would still be counted by the next benchmark.
        for (std::size_t i = keep; i < pids_.size(); ++i) {
            ::kill(pids_[i], SIGKILL);
        }
        for (std::size_t i = keep; i < pids_.size(); ++i) {
            ::waitpid(pids_[i], nullptr, 0);
        }
        pids_.resize(std::min(keep, pids_.size()));
    }

private:
    std::vector<pid_t> pids_;
};

// Shared by all the benchmarks, so children started for one are kept for the next at the same
// count.
Sleepers sleepers;

// The floor: list /proc, read each process's stat and status whole with one read each and pick out the
// same numbers with the plainest parsing. stat holds the name too.
void minimalReader(benchmark::State& state, int extra) {
    sleepers.resize(static_cast<std::size_t>(extra));
    int proc = ::open("/proc", O_RDONLY | O_DIRECTORY);
    std::vector<int> pids;
    char buffer[4096];
    char path[64];
    for (auto _ : state) {
        pids.clear();
        // closedir closes the descriptor that fdopendir took over, so each pass hands it a copy
        // and `proc` stays open for openat.
        DIR* dir = ::fdopendir(::dup(proc));
        ::rewinddir(dir); // the copy shares its offset with the last pass
        while (const dirent* entry = ::readdir(dir)) {
            // atoi gives 0 for names that do not start with a number, which drops everything but
            // the processes.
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
            // A process can end between the listing and the open, or between the open and the
            // read. It is then skipped and adds nothing to the sum.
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
            // The name stands in parentheses and may itself hold spaces or a closing one. In "42
            // (a) b) S 1" the last one ends the name, and two characters on is the state, S.
            const char* after = std::strrchr(buffer, ')');
            if (after) {
                // Counting from the pid as field 1, the state is field 3. The skipped fields lead
                // to utime (14), stime (15) and the start time (22).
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
            // Kernel threads have neither line in status, so both figures stay 0 for them.
            unsigned long long anon = 0, swap = 0;
            if (const char* at = std::strstr(buffer, "RssAnon:")) {
                anon = std::strtoull(at + 8, nullptr, 10);
            }
            if (const char* at = std::strstr(buffer, "VmSwap:")) {
                swap = std::strtoull(at + 7, nullptr, 10);
            }
            // Every parsed figure goes into the sum, which keeps the compiler from dropping the
            // parsing as unused.
            sum += utime + stime + start + anon + swap;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["processes"] = static_cast<double>(pids.size());
    ::close(proc);
}

// The helper's batch logic in this process: the work itself, without the pipes.
void helperBatch(benchmark::State& state, int extra) {
    sleepers.resize(static_cast<std::size_t>(extra));
    rumo::sys::ProcDirectory table(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    rumo::helper::Batcher batcher(table);
    std::string out;
    out.reserve(32 * 1024);
    std::uint64_t now = 1;
    // The first batch runs untimed, so the loop measures a batcher that has already seen the
    // processes once. `now` is a plain counter that rises by one per batch, not a clock reading.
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

// Leaves pid at -1 when the pipes cannot be made. Both pipes are close-on-exec, but the copies
// dup2 makes on 0 and 1 are not, so the helper keeps only those two ends.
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
    // The parent has closed the helper's ends. If it still held the write end of the output, a
    // read after the helper's death would block instead of reporting end of file.
    helper.input = in[1];
    helper.output = out[0];
    return helper;
}

// Closing the pipes is the only sign to stop that the helper gets, and waitpid has no time limit,
// so this returns once the helper has exited by itself.
void stopHelper(RunningHelper& helper) {
    if (helper.pid > 0) {
        ::close(helper.input);
        ::close(helper.output);
        ::waitpid(helper.pid, nullptr, 0);
    }
    helper = {};
}

bool askBatch(const RunningHelper& helper, std::string& buffer) {
    if (::write(helper.input, "\n", 1) != 1) {
        return false;
    }
    buffer.clear();
    char chunk[65536];
    for (;;) {
        // A batch is complete at the first blank line after the memory heading. The search starts
        // at offset 7, the heading's own line feed, so an empty memory section counts too. The
        // whole buffer is searched after each read because a marker may be split between two.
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

// `field` includes the colon. "VmRSS:" on a line reading "VmRSS: 1234 kB" gives 1234, and a
// missing file or field gives -1.
long kilobytes(pid_t pid, const char* field) {
    std::string path = "/proc/" + std::to_string(pid) + "/status";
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

struct Resident {
    long now = -1;
    long most = -1;
};
// Filled while the benchmarks run and read by main afterwards, keyed by the number of extra
// children.
std::map<int, Resident> residentByExtra;

void helperExecutableBatch(benchmark::State& state, int extra) {
    sleepers.resize(static_cast<std::size_t>(extra));
    std::string buffer;
    RunningHelper helper = startHelper();
    // This untimed first exchange takes in the helper's start and first batch, and shows that it
    // answers before timing begins.
    if (!askBatch(helper, buffer)) {
        stopHelper(helper);
        state.SkipWithError("the built rumo-helper does not answer");
        return;
    }
    for (auto _ : state) {
        if (!askBatch(helper, buffer)) {
            state.SkipWithError("the helper stopped answering");
            break;
        }
    }
    auto& resident = residentByExtra[extra];
    // Read before stopHelper, while the process still has its status file. The library may call
    // this function several times per benchmark, so the largest figure is kept, and a failed
    // reading of -1 never replaces a real one.
    resident.now = std::max(resident.now, kilobytes(helper.pid, "VmRSS:"));
    resident.most = std::max(resident.most, kilobytes(helper.pid, "VmHWM:"));
    stopHelper(helper);
}

// Gives names such as "helperBatch/+1000". Registration and the ratios in main both use it, so the
// reporter finds its times under the same key.
std::string named(const char* form, int extra) {
    return std::string(form) + "/+" + std::to_string(extra);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int extra : extraCounts) {
        benchmark::RegisterBenchmark(named("minimalReader", extra).c_str(), minimalReader, extra)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(named("helperBatch", extra).c_str(), helperBatch, extra)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(named("helperExecutableBatch", extra).c_str(), helperExecutableBatch,
                                     extra)
            ->Unit(benchmark::kMillisecond);
    }
    // Printed before any benchmark has started children, so this is the machine's own count, with
    // this program in it.
    std::printf("processes on this machine: %zu\n", countProcesses());
    rumo::benchmarks::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    sleepers.resize(0);
    for (int extra : extraCounts) {
        reporter.printRatio(named("helperBatch", extra), named("minimalReader", extra));
        reporter.printRatio(named("helperExecutableBatch", extra), named("minimalReader", extra));
        // No entry exists when a filter left this form out or the helper never answered, and then
        // nothing is printed.
        if (auto found = residentByExtra.find(extra); found != residentByExtra.end()) {
            std::printf("helper resident memory at +%d: %ld kB at the end, %ld kB at most\n", extra,
                        found->second.now, found->second.most);
        }
    }
    benchmark::Shutdown();
    return 0;
}
