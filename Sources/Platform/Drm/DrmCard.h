#pragma once
// The GPU as DRM sysfs shows it: the lowest-numbered card bound to a driver we can read (amdgpu, i915, xe),
// and the figures each driver exposes. A figure a driver lacks reads as nothing.

#include "Platform/Root.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo::sys {

enum class DrmDriver { amdgpu, i915, xe };

// A table of n levels is published with a state count of n + 1 (one powered-down state), which may be 64.
inline constexpr std::size_t maxClockLevels = 63;

class DrmCard {
public:
    static std::optional<DrmCard> first(const Root& root);

    const std::string& name() const { return name_; } // "card0"
    DrmDriver driver() const { return driver_; }
    std::string_view driverName() const;
    // "sys/class/drm/card0/device"
    std::string devicePath() const;

    // Clock levels in MHz, ascending and distinct, 100 to 10,000 MHz (what a frequency table may hold), at
    // most maxClockLevels (the top one always kept). i915 and xe have a range, read as 50 MHz steps.
    std::vector<std::uint32_t> clockLevelsMHz() const;
    std::optional<double> currentMHz() const;
    // The driver's own busy figure, 0 to 100 (amdgpu).
    std::optional<double> busyPercent() const;
    // Milliseconds the GPU spent idle since boot (i915 rc6, xe gt idle).
    std::optional<double> idleMilliseconds() const;
    // Bytes of GTT and VRAM in use (amdgpu).
    std::optional<double> memoryInUse() const;
    // The hwmon chips of the card's device, by index.
    std::vector<std::string> hwmonPaths() const;

private:
    DrmCard(Root root, std::string name, DrmDriver driver);
    std::optional<double> first(std::initializer_list<std::string_view> files) const;
    std::string path(std::string_view file) const;

    Root root_;
    std::string name_;
    DrmDriver driver_;
};

// The MHz values of amdgpu's pp_dpm_* text ("0: 500Mhz", "1: 1800Mhz *"): levels in the order listed, and
// the one marked current. Lines without a numeric level (the "S:" sleep state) are skipped.
struct DpmLevels {
    std::vector<std::uint32_t> mhz;
    std::optional<std::uint32_t> current;
};
DpmLevels parseDpmLevels(std::string_view text);

// `low` to `high` MHz in 50 MHz steps, `high` always last; at most maxClockLevels values.
std::vector<std::uint32_t> rangeLevels(std::uint32_t low, std::uint32_t high);

} // namespace rumo::sys
