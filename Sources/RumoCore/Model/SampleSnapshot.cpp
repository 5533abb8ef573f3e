// The fixed demonstration snapshot: previews, tests and layout work use it in place of a live machine.
#include "RumoCore/Model/Snapshot.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string_view>

namespace rumo {

namespace {

// Fixed usages for the first, middle and last core groups. usageOf picks by position in the group
// and starts over when a group has more cores than its list has entries.
constexpr std::array firstUsages{0.47, 0.28, 0.64, 0.57, 0.68, 0.59, 0.57, 0.38,
                                 0.44, 0.61, 0.33, 0.52, 0.48, 0.66, 0.41, 0.58};
constexpr std::array middleUsages{0.36, 0.52, 0.29, 0.44, 0.58, 0.31, 0.47, 0.25};
constexpr std::array lastUsages{0.16, 0.19, 0.39, 0.17, 0.22, 0.31, 0.14, 0.27};

// The list starts over after 32 processes, so the 33rd is "Xcode" again and folds into the same
// bundle row as the first.
constexpr std::array<std::string_view, 32> processNames{
    "Xcode",       "Google Chrome", "WindowServer", "Figma",      "iTerm2",           "Safari",
    "kernel_task", "Slack",         "mds_stores",   "Music",      "Finder",           "Notes",
    "Mail",        "Terminal",      "Spotlight",    "Dock",       "Activity Monitor", "coreaudiod",
    "launchd",     "Preview",       "Calendar",     "bluetoothd", "Photos",           "TextEdit",
    "ollama",      "node",          "Docker",       "python3",    "Messages",         "cloudd",
    "Maps",        "Reminders"};

// Built once, on the first call. Names without an entry, such as "kernel_task", get no app path
// and so stay rows of their own, keyed by pid.
const std::map<std::string_view, std::string_view>& appPaths() {
    static const std::map<std::string_view, std::string_view> paths{
        {"Xcode", "/Applications/Xcode.app"},
        {"Google Chrome", "/Applications/Google Chrome.app"},
        {"Figma", "/Applications/Figma.app"},
        {"iTerm2", "/Applications/iTerm.app"},
        {"Safari", "/Applications/Safari.app"},
        {"Slack", "/Applications/Slack.app"},
        {"Music", "/System/Applications/Music.app"},
        {"Finder", "/System/Library/CoreServices/Finder.app"},
        {"Notes", "/System/Applications/Notes.app"},
        {"Mail", "/System/Applications/Mail.app"},
        {"Terminal", "/System/Applications/Utilities/Terminal.app"},
        {"Activity Monitor", "/System/Applications/Utilities/Activity Monitor.app"},
        {"Preview", "/System/Applications/Preview.app"},
        {"Calendar", "/System/Applications/Calendar.app"},
        {"Photos", "/System/Applications/Photos.app"},
        {"TextEdit", "/System/Applications/TextEdit.app"},
        {"Docker", "/Applications/Docker.app"},
        {"Messages", "/System/Applications/Messages.app"},
        {"Maps", "/System/Applications/Maps.app"},
        {"Reminders", "/System/Applications/Reminders.app"},
    };
    return paths;
}

// The tier depends on the position and on how many groups there are. Two groups give performance
// and efficiency; three give superCore, performance and efficiency; with four, the third is
// unknown.
CoreTier tierOf(std::size_t group, std::size_t count) {
    if (count <= 2) {
        return group == 0 ? CoreTier::performance : CoreTier::efficiency;
    }
    if (group == 0) {
        return CoreTier::superCore;
    }
    if (group == 1) {
        return CoreTier::performance;
    }
    return group + 1 == count ? CoreTier::efficiency : CoreTier::unknown;
}

double usageOf(std::size_t group, std::size_t count, std::size_t index) {
    // Tested before the last group, so that a lone group, which is both first and last, takes the
    // first list.
    if (group == 0) {
        return firstUsages[index % firstUsages.size()];
    }
    if (group + 1 == count) {
        return lastUsages[index % lastUsages.size()];
    }
    return middleUsages[index % middleUsages.size()];
}

CPUSample demoCPU(const std::vector<int>& groups) {
    const std::size_t n = groups.size();
    std::vector<CoreSample> cores;
    int id = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Top clocks fall evenly from 4400 to 2600 MHz: three groups get 4400, 3500 and 2600. The
        // divisor is at least 1, so a single group gets 4400 instead of a division by zero.
        const double maxMHz =
            4400 - 1800 * static_cast<double>(i) / static_cast<double>(std::max<std::size_t>(n - 1, 1));
        // The number j restarts at 1 in each group, while id runs on from 0 across the groups and
        // stays unique.
        for (int j = 1; j <= groups[i]; ++j) {
            const double usage = usageOf(i, n, static_cast<std::size_t>(j - 1));
            // The clock rises with usage: 0.47 in the first group gives 2410 MHz, and 0.16 in a
            // last group topping out at 2600 gives 1220.
            const double mhz = i == 0 ? 1000 + 3000 * usage : 900 + (maxMHz - 600) * usage;
            cores.push_back(CoreSample{id++, static_cast<int>(i), tierOf(i, n), j, usage,
                                       Reading<double>::of(mhz), maxMHz});
        }
    }
    return {std::move(cores), Reading<Temperature>::of({58, TemperatureSource::chipDie, 8})};
}

ProcessList demoProcesses(int count) {
    std::vector<ProcessSample> samples;
    samples.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        const std::string_view name = processNames[static_cast<std::size_t>(i - 1) % processNames.size()];
        std::optional<std::string> appPath;
        if (auto it = appPaths().find(name); it != appPaths().end()) {
            appPath = std::string(it->second);
        }
        // Pids start at 100. CPU falls as 140, 70, 46.7 and so on, but not below 1. The memory
        // divisor runs through 1 to 11 in mixed order (1, 8, 4, 11, ...), so the memory order
        // differs from the CPU order.
        samples.push_back(ProcessSample{
            99 + i, std::string(name), std::max(140.0 / i, 1.0),
            static_cast<std::uint64_t>(8.8e9 / static_cast<double>((7 * (i - 1)) % 11 + 1)), appPath});
    }
    // Folded once per order, since the order also decides each bundle row's pid and the sequence
    // of its members, not just the place of the row.
    return {ProcessSample::folded(samples, ProcessSort::cpu),
            ProcessSample::folded(samples, ProcessSort::memory), true, false};
}

} // namespace

// Counts of 0 or less are dropped before the groups are numbered: 0 and 4 make one group of four
// performance cores, whereas passing the groups {0, 4} directly keeps the empty one and makes the
// four efficiency cores.
Snapshot Snapshot::sample(int performance, int efficiency, int processes) {
    std::vector<int> groups;
    for (int count : {performance, efficiency}) {
        if (count > 0) {
            groups.push_back(count);
        }
    }
    return sample(groups, processes);
}

Snapshot Snapshot::sample(const std::vector<int>& groups, int processes) {
    // Checked before anything is built, because a negative process count would turn into a huge
    // size when demoProcesses reserves room. Zero is allowed and gives empty lists.
    if (processes < 0 || std::any_of(groups.begin(), groups.end(), [](int count) { return count < 0; })) {
        throw std::invalid_argument("a demonstration snapshot needs counts of at least 0");
    }
    // The time is the clock's epoch, not the present, so equal arguments give equal snapshots. The
    // GPU figures belong together: 0.94 busy at 620 of 1578 MHz is about 0.37, so change them as a
    // set.
    return Snapshot{
        std::chrono::system_clock::time_point{},
        Reading<CPUSample>::of(demoCPU(groups)),
        Reading<MemorySample>::of({38654705664, 23085449216, 3221225472, 858993459, 2147483648,
                                   Reading<PressureLevel>::of(PressureLevel::normal)}),
        Reading<NetworkSample>::of({2400000, 188000}),
        Reading<ProcessList>::of(demoProcesses(processes)),
        Reading<GPUSample>::of({0.37, Reading<double>::of(0.94), GPUUsageSource::clockWeighted,
                                Reading<double>::of(620), 1578, Reading<std::uint64_t>::of(1503238553),
                                Reading<Temperature>::of({56, TemperatureSource::gpu, 22})}),
        Reading<PowerSample>::of({18.6, Reading<double>::of(19.9), Reading<double>::of(3.1)}),
    };
}

} // namespace rumo
