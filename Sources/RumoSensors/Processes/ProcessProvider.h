#pragma once
// The process reading of a snapshot: the heaviest processes by CPU and by memory, folded per application.
// Processes are listed by rumo-helper, a child process asked for one batch per call over its pipes.

#include "Platform/Proc/ProcFacts.h"
#include "Platform/Root.h"
#include "RumoCore/Model/Process.h"
#include "RumoCore/Model/Reading.h"
#include "RumoSensors/Processes/HelperBatch.h"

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
    // The same rules with the two places given (tests).
    static std::optional<HelperLocation> helperURL(const std::string& privilegedPath,
                                                   const std::string& besideApp);

    // The process id of the running helper, or 0.
    int helperPID() const;

private:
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
    std::optional<HelperBatch> readBatch();
    std::vector<ProcessSample> samples(const std::vector<HelperRow>& rows, ProcessSort sort, double seconds);
    Reading<ProcessList> legacySample(const HelperBatch& batch, double now);
    LookUp lookUp(std::int32_t pid, const std::string& name);

    std::unique_ptr<HelperProcess> process_;
    std::map<std::int32_t, std::uint64_t> previous_; // older helper: cumulative CPU per process
    double previousTime_ = 0;
    bool privileged_ = false; // the set-user-ID copy: only then do the rows claim every user
    int limit_;
    std::map<std::int32_t, AppEntry> apps_;

    std::optional<HelperLocation> fixedHelper_; // none: helperURL() on each start
    sys::Root root_;
    sys::ProcFacts facts_;
    std::chrono::milliseconds deadline_;
};

} // namespace rumo
