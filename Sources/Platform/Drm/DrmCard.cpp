/*
 * Reads clock, load and memory figures of a GPU from sysfs, for cards bound to amdgpu, i915 or xe.
 * A lookup goes through the numbered card entries and returns the first whose driver it knows;
 * from then on that driver decides which files a query opens. The object keeps no figures between
 * calls, and what a driver doesn't offer or a file doesn't yield comes back as an empty result.
 * Clock levels come from amdgpu's own table or are spread between the lowest and highest clocks of
 * the other two, then sorted, filtered and capped.
 */
#include "Platform/Drm/DrmCard.h"

#include "Platform/Hwmon/Hwmon.h"

#include <algorithm>
#include <charconv>

namespace rumo::sys {

namespace {

constexpr std::string_view drmClass = "sys/class/drm";

// The device tree's frequency reader takes 100 MHz to 10 GHz and refuses a whole table for one value
// outside, so a level beyond these (a deep-sleep clock amdgpu lists as current) must not reach it.
constexpr std::uint32_t lowestLevelMHz = 100;
constexpr std::uint32_t highestLevelMHz = 10'000;

// A range end in MHz; nothing for a figure no clock can have (and that no cast may take).
std::optional<std::uint32_t> rangeEnd(std::optional<double> mhz) {
    // Written as !(x >= 1) so that NaN is refused too, since every comparison with NaN is false.
    // The upper bound keeps the cast below within range; it drops the fraction, so 1300.7 becomes
    // 1300.
    if (!mhz || !(*mhz >= 1) || *mhz > highestLevelMHz) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*mhz);
}

std::optional<DrmDriver> driverNamed(std::string_view name) {
    if (name == "amdgpu") {
        return DrmDriver::amdgpu;
    }
    if (name == "i915") {
        return DrmDriver::i915;
    }
    if (name == "xe") {
        return DrmDriver::xe;
    }
    return std::nullopt;
}

// The driver bound to the card's device: the "driver" link, else the DRIVER= line of its uevent.
std::string boundDriver(const Root& root, const std::string& device) {
    if (auto link = root.readLink(device + "/driver")) {
        // Only the last component of the link target names the driver:
        // "../../bus/pci/drivers/i915" gives "i915".
        auto slash = link->rfind('/');
        return slash == std::string::npos ? *link : link->substr(slash + 1);
    }
    if (auto uevent = root.read(device + "/uevent", 16384)) {
        std::string_view text = *uevent;
        while (!text.empty()) {
            auto end = text.find('\n');
            auto line = text.substr(0, end);
            if (line.starts_with("DRIVER=")) {
                return std::string(line.substr(7));
            }
            if (end == std::string_view::npos) {
                break;
            }
            text.remove_prefix(end + 1);
        }
    }
    // An empty name matches no known driver, so the card lookup passes over a device that reveals
    // none.
    return {};
}

// Reads the digits after any leading spaces and ignores what follows, so " 800Mhz *" gives 800. A
// number too large for 32 bits gives nothing rather than a wrapped value.
std::optional<std::uint32_t> leadingNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

DrmCard::DrmCard(Root root, std::string name, DrmDriver driver)
    : root_(std::move(root))
    , name_(std::move(name))
    , driver_(driver) {}

std::optional<DrmCard> DrmCard::first(const Root& root) {
    for (const auto& entry : numberedEntries(root, drmClass, "card")) {
        std::string device = std::string(drmClass) + "/" + entry.name + "/device";
        if (auto driver = driverNamed(boundDriver(root, device))) {
            return DrmCard(root, entry.name, *driver);
        }
    }
    return std::nullopt;
}

std::string_view DrmCard::driverName() const {
    switch (driver_) {
    case DrmDriver::amdgpu:
        return "amdgpu";
    case DrmDriver::i915:
        return "i915";
    case DrmDriver::xe:
        return "xe";
    }
    return "";
}

std::string DrmCard::path(std::string_view file) const {
    return std::string(drmClass) + "/" + name_ + "/" + std::string(file);
}

std::string DrmCard::devicePath() const {
    return path("device");
}

// Tries the files in the order given and returns the first number found, which lets one query
// cover several sysfs layouts. A reading of 0 counts as found and ends the search.
std::optional<double> DrmCard::first(std::initializer_list<std::string_view> files) const {
    for (auto file : files) {
        if (auto value = readNumber(root_, path(file))) {
            return value;
        }
    }
    return std::nullopt;
}

std::vector<std::uint32_t> DrmCard::clockLevelsMHz() const {
    std::vector<std::uint32_t> levels;
    switch (driver_) {
    case DrmDriver::amdgpu:
        if (auto text = root_.read(path("device/pp_dpm_sclk"), 16384)) {
            levels = parseDpmLevels(*text).mhz;
        }
        break;
    case DrmDriver::i915: {
        auto low = rangeEnd(first({"gt_RPn_freq_mhz", "gt/gt0/rps_RPn_freq_mhz"}));
        auto high = rangeEnd(first({"gt_RP0_freq_mhz", "gt/gt0/rps_RP0_freq_mhz"}));
        if (low && high) {
            // Raising the low end keeps the steps at or above the accepted minimum. If the high
            // end lies below that minimum, rangeLevels gets a reversed range and returns no
            // levels.
            levels = rangeLevels(std::max(*low, lowestLevelMHz), *high);
        }
        break;
    }
    case DrmDriver::xe: {
        auto low = rangeEnd(first({"device/tile0/gt0/freq0/rpn_freq"}));
        auto high = rangeEnd(first({"device/tile0/gt0/freq0/rp0_freq"}));
        if (low && high) {
            levels = rangeLevels(std::max(*low, lowestLevelMHz), *high);
        }
        break;
    }
    }
    std::sort(levels.begin(), levels.end());
    // unique only drops neighbouring duplicates, so it relies on the sort above; the cap below
    // relies on the sort as well.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    std::erase_if(levels, [](std::uint32_t mhz) { return mhz < lowestLevelMHz || mhz > highestLevelMHz; });
    if (levels.size() > maxClockLevels) {
        // Keeps the lowest levels and the very highest, dropping those just below the top. Were
        // the cap 4, the levels 100, 200, 300, 400, 500, 600 would become 100, 200, 300, 600.
        levels.erase(levels.begin() + maxClockLevels - 1, levels.end() - 1);
    }
    return levels;
}

std::optional<double> DrmCard::currentMHz() const {
    switch (driver_) {
    case DrmDriver::amdgpu: {
        if (auto text = root_.read(path("device/pp_dpm_sclk"), 16384)) {
            if (auto current = parseDpmLevels(*text).current) {
                return *current;
            }
        }
        // Reached when the table is unreadable or marks no numbered level as current. The hwmon
        // figure is in Hz, so 800000000 becomes 800.
        for (const auto& chip : hwmonPaths()) {
            if (auto hz = readNumber(root_, chip + "/freq1_input")) {
                return *hz / 1e6;
            }
        }
        return std::nullopt;
    }
    case DrmDriver::i915: {
        // The actual clock reads 0 while the GPU sleeps; the requested one still names the level it runs at.
        auto actual = first({"gt_act_freq_mhz", "gt/gt0/rps_act_freq_mhz"});
        if (actual && *actual > 0) {
            return actual;
        }
        return first({"gt_cur_freq_mhz", "gt/gt0/rps_cur_freq_mhz"});
    }
    case DrmDriver::xe: {
        auto actual = first({"device/tile0/gt0/freq0/act_freq"});
        if (actual && *actual > 0) {
            return actual;
        }
        return first({"device/tile0/gt0/freq0/cur_freq"});
    }
    }
    return std::nullopt;
}

std::optional<double> DrmCard::busyPercent() const {
    if (driver_ != DrmDriver::amdgpu) {
        return std::nullopt;
    }
    return first({"device/gpu_busy_percent"});
}

// The counter accumulates idle time, so load takes two readings: 400 ms more idle over 1000 ms
// elapsed means 60 percent busy.
std::optional<double> DrmCard::idleMilliseconds() const {
    switch (driver_) {
    case DrmDriver::amdgpu:
        return std::nullopt;
    case DrmDriver::i915:
        return first({"power/rc6_residency_ms", "gt/gt0/rc6_residency_ms"});
    case DrmDriver::xe:
        return first({"device/tile0/gt0/gtidle/idle_residency_ms"});
    }
    return std::nullopt;
}

std::optional<double> DrmCard::memoryInUse() const {
    if (driver_ != DrmDriver::amdgpu) {
        return std::nullopt;
    }
    auto gtt = first({"device/mem_info_gtt_used"});
    auto vram = first({"device/mem_info_vram_used"});
    if (!gtt && !vram) {
        return std::nullopt;
    }
    // Adds system memory mapped for the GPU to its dedicated memory, in bytes. One missing figure
    // counts as 0; only when both are missing is there no answer.
    return gtt.value_or(0) + vram.value_or(0);
}

std::vector<std::string> DrmCard::hwmonPaths() const {
    std::vector<std::string> paths;
    for (auto& chip : hwmonChips(root_, path("device/hwmon"))) {
        paths.push_back(std::move(chip.path));
    }
    return paths;
}

// Parses lines such as "1: 800Mhz *", where the star marks the level in use. Lines that don't fit
// are skipped singly, so the rest of the table still counts.
DpmLevels parseDpmLevels(std::string_view text) {
    DpmLevels levels;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        auto colon = line.find(':');
        // The label before the colon must be all digits, which leaves out a line such as "S: 19Mhz
        // *" even though it is starred.
        if (colon == std::string_view::npos || colon == 0 ||
            !std::all_of(line.begin(), line.begin() + static_cast<long>(colon),
                         [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        auto rest = line.substr(colon + 1);
        auto mhz = leadingNumber(rest);
        auto unit = rest.find_first_of("Mm");
        if (!mhz || unit == std::string_view::npos ||
            (rest.substr(unit, 3) != "Mhz" && rest.substr(unit, 3) != "MHz")) {
            continue;
        }
        levels.mhz.push_back(*mhz);
        if (rest.find('*') != std::string_view::npos) {
            levels.current = *mhz;
        }
    }
    return levels;
}

std::vector<std::uint32_t> rangeLevels(std::uint32_t low, std::uint32_t high) {
    std::vector<std::uint32_t> levels;
    if (low == 0 || high < low) {
        return levels;
    }
    // Steps by 50 MHz and holds one place back for the exact high end: 300 to 420 gives 300, 350,
    // 400, 420. Equal ends give a single level, and a range too wide for the cap leaves a gap
    // before the last.
    for (std::uint32_t mhz = low; mhz < high && levels.size() < maxClockLevels - 1; mhz += 50) {
        levels.push_back(mhz);
    }
    levels.push_back(high);
    return levels;
}

} // namespace rumo::sys
