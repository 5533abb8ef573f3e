#pragma once
// "CPU Stats" / "CPU Core Performance States" from procfs and cpufreq. One channel "<L>CPU<k>" per present
// CPU whose cluster letter has a frequency table (k counts the letter's CPUs from 0 in id order), with the
// states "IDLE" and "F<kHz>" per table entry in table order. Residencies are nanoseconds since the first
// sample: idle from proc/stat; busy (total minus idle) split over the F states in proportion to what
// stats/time_in_state gained, or all given to the state nearest the current frequency when nothing moved
// there or the driver keeps no stats. Without cpufreq the group has no channels.

#include "Platform/Host/ProcessorTicks.h"
#include "Platform/IOReport/IOReportSource.h"
#include "Platform/Root.h"

#include <cstdint>
#include <map>
#include <vector>

namespace rumo::sys {

class LinuxCpuStates final : public IOReportSource {
public:
    static constexpr std::string_view group = "CPU Stats";
    static constexpr std::string_view subgroup = "CPU Core Performance States";

    // `ticksPerSecond` is the unit of proc/stat (USER_HZ).
    explicit LinuxCpuStates(Root root, long ticksPerSecond = 100);

    std::vector<IOReportChannel> channels(std::string_view group,
                                          std::optional<std::string_view> subgroup) override;
    bool sample(std::vector<IOReportChannel*>& channels, std::size_t sample) override;

private:
    struct Core {
        int cpu = 0;
        std::string name;
        std::vector<std::uint32_t> table; // kHz
        bool started = false;
        std::uint64_t total = 0;
        std::uint64_t idle = 0;
        std::map<std::uint32_t, std::uint64_t> timeInState;
        std::vector<long long> residency; // IDLE, then one per table entry
    };
    void advance(Core& core, const ProcessorTicks::Counters& ticks);

    Root root_;
    long long nanosecondsPerTick_;
    ProcessorTicks ticks_;
    std::vector<Core> cores_;
};

} // namespace rumo::sys
