#pragma once
// The process reading of a snapshot: the heaviest processes by CPU and by memory, folded per application.
// Processes are listed by rumo-helper, a child process asked for one batch per call over its pipes.

#include "Platform/Root.h"
#include "RumoCore/Model/Process.h"
#include "RumoCore/Model/Reading.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rumo {

namespace HelperInstall {
// The privileged copy: trusted only when root owns it with the set-user-ID bit.
inline constexpr const char* path = "/usr/local/libexec/rumo/rumo-helper";
} // namespace HelperInstall

// Where the helper to start lies, and whether it is the privileged copy.
struct HelperLocation {
    std::string path;
    bool privileged = false;

    bool operator==(const HelperLocation&) const = default;
};

class HelperProcess;

class ProcessProvider final {
public:
    // Longer than any real batch; a helper silent for this long is killed.
    static constexpr std::chrono::milliseconds defaultDeadline{5000};

    // The helper found by helperURL(), app lookups on the machine's own /proc.
    explicit ProcessProvider(int limit);
    // A fixed helper and a proc tree for the app lookups (tests point these at a scripted helper and
    // a fixture tree).
    ProcessProvider(int limit, HelperLocation helper, sys::Root root,
                    std::chrono::milliseconds deadline = defaultDeadline);
    ~ProcessProvider(); // stops the helper
    ProcessProvider(const ProcessProvider&) = delete;
    ProcessProvider& operator=(const ProcessProvider&) = delete;

    // One batch from the helper, started or restarted as needed; `now` is the uptime in seconds.
    Reading<ProcessList> sample(double now);

    // The privileged install when it is safe to trust, else the copy beside the app's executable.
    static std::optional<HelperLocation> helperURL();

    // The process id of the running helper, or 0 (for tests that kill it).
    int helperPID() const;

private:
    struct Row {
        std::int32_t pid = 0;
        std::uint64_t cpu = 0; // nanoseconds in the interval, or cumulative from the older helper
        std::uint64_t memory = 0;
        std::string name;
    };
    struct Batch {
        std::uint64_t elapsed = 0;
        bool legacy = false;
        int version = 1;
        std::vector<Row> cpuRows;
        std::vector<Row> memoryRows;
    };
    struct AppEntry {
        std::string name;
        std::optional<std::string> path;
        std::optional<std::uint64_t> start;
    };
    struct LookUp {
        std::optional<std::string> path;
        std::optional<std::uint64_t> start;
    };

    bool start();
    void stop();
    std::optional<Batch> readBatch();
    std::vector<ProcessSample> samples(const std::vector<Row>& rows, ProcessSort sort, double seconds);
    Reading<ProcessList> legacySample(const Batch& batch, double now);
    LookUp lookUp(std::int32_t pid, const std::string& name);

    std::unique_ptr<HelperProcess> process_;
    std::map<std::int32_t, std::uint64_t> previous_; // older helper: cumulative CPU per process
    double previousTime_ = 0;
    bool privileged_ = false;
    int limit_;
    std::map<std::int32_t, AppEntry> apps_;

    std::optional<HelperLocation> fixedHelper_; // none: helperURL() on each start
    sys::Root root_;
    std::chrono::milliseconds deadline_;
};

} // namespace rumo
