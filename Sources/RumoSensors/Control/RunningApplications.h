#pragma once
// The applications a desktop workspace reports as running, with their bundles, and the polite way to end
// them. Linux desktops keep no such registry, so the machine's own list is empty and every row is ended
// as a plain process; tests supply their own list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rumo {

struct RunningApplication {
    std::int32_t pid = 0;
    std::optional<std::string> localizedName;
    std::optional<std::string> bundlePath;
    bool terminated = false;
};

class RunningApplications {
public:
    virtual ~RunningApplications() = default;
    // In the workspace's order.
    virtual std::vector<RunningApplication> all() const = 0;
    virtual std::optional<RunningApplication> withPid(std::int32_t pid) const = 0;
    // Asks the application to quit (force: at once, unsaved work is lost); true when it took the request.
    virtual bool terminate(std::int32_t pid, bool force) const = 0;

    // The machine's own: none.
    static const RunningApplications& none();
};

} // namespace rumo
