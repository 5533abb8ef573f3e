#pragma once
// Process rows, their folding into one row per application bundle, and the list a snapshot carries.

#include "RumoCore/Model/ProcessIdentity.h"
#include "RumoCore/Model/RawValue.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo {

enum class ProcessSort { cpu, memory };

template <>
inline constexpr auto rawValues<ProcessSort> =
    std::array{std::pair{ProcessSort::cpu, "cpu"}, std::pair{ProcessSort::memory, "memory"}};

// One single process inside a folded row.
struct ProcessMember {
    std::string name;
    double cpuPercent = 0;
    std::uint64_t memoryBytes = 0;

    bool operator==(const ProcessMember&) const = default;
};

struct ProcessSample {
    std::int32_t pid = 0;  // for a folded row, its first member's
    std::string name;      // or the application's name for a folded row
    double cpuPercent = 0; // of one core: 100 is one core busy all the time
    std::uint64_t memoryBytes = 0;
    std::optional<std::string> appPath = std::nullopt; // the outermost application bundle
    std::vector<ProcessMember> members = {};           // empty for a single process
    std::optional<std::uint64_t> startTime = std::nullopt;

    // The row key: the app path, or "pid " and the pid.
    std::string id() const;
    // (pid, startTime) when the start time is known.
    std::optional<ProcessIdentity> identity() const;

    // The text up to the first ".app/" (exact case) plus ".app"; nothing when there is none.
    static std::optional<std::string> appPathOf(std::string_view executablePath);

    // One row per key (app path or pid), sums for bundles, sorted by the order; stable throughout.
    static std::vector<ProcessSample> folded(const std::vector<ProcessSample>& samples, ProcessSort sort);

    // The row order: by CPU (memory breaks ties) or by memory alone. A CPU figure that is not a number
    // counts as 0.
    static bool comesBefore(const ProcessSample& a, const ProcessSample& b, ProcessSort sort);

    bool operator==(const ProcessSample&) const = default;
};

struct ProcessList {
    std::vector<ProcessSample> top;      // folded, in CPU order
    std::vector<ProcessSample> byMemory; // folded, in memory order
    bool coversAllUsers = false;         // every user's processes, not only the user's own
    bool helperOutdated = false;         // the helper speaks an older protocol than the app

    // Every CPU figure divided by max(cores, 1) and clamped to 0...100, so 100 is the whole machine.
    ProcessList asShareOfMachine(int cores) const;

    bool operator==(const ProcessList&) const = default;
};

void to_json(nlohmann::json& j, const ProcessMember& member);
void from_json(const nlohmann::json& j, ProcessMember& member);
void to_json(nlohmann::json& j, const ProcessSample& sample);
void from_json(const nlohmann::json& j, ProcessSample& sample);
void to_json(nlohmann::json& j, const ProcessList& list);
void from_json(const nlohmann::json& j, ProcessList& list);

} // namespace rumo
