/*
 * Checks the path from channels to deltas: channels are looked up by group, a subscription is made
 * from them, samples are taken, and two samples are subtracted. Scripted sources replay fixed
 * text, which tests the report itself. The Linux CPU source computes state residencies from tick
 * counts and cpufreq files in a folder tree, so those tests rewrite the files between two samples.
 */
#include "Platform/IOReport/IOReport.h"
#include "Platform/IOReport/LinuxCpuStates.h"
#include "Platform/IOReport/LinuxIOReport.h"
#include "Platform/IOReport/ScriptedIOReport.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>

using rumo::sys::IOReport;
using rumo::sys::IOReportChannel;
using rumo::sys::IOReportSample;
using rumo::sys::IOReportState;
using rumo::sys::LinuxCpuStates;
using rumo::sys::ScriptedIOReport;
using rumo::testing::FixtureTree;

namespace {

// The pointer leads into the sample and is valid only as long as the sample is. A name that isn't
// there gives null.
const IOReportChannel* channel(const IOReportSample& sample, const std::string& name) {
    for (const auto& c : sample.channels) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

// "IDLE 1, F600000 2" for a channel's states.
std::string states(const IOReportChannel* c) {
    // Accepting null lets a lookup be passed in directly: a lost channel fails the comparison with
    // "missing" instead of crashing the test.
    if (!c) {
        return "missing";
    }
    std::string out;
    for (const auto& s : c->states) {
        out += (out.empty() ? "" : ", ") + s.name + " " + std::to_string(s.residency);
    }
    return out;
}

// Writes the whole file anew, with cpu0 to cpu3 always at the same counts, so only cpu4 and cpu5
// can show a change. The first, third and fourth numbers are user, system and idle ticks.
void setTicks(const FixtureTree& tree, const std::string& cpu4, const std::string& cpu5) {
    tree.write("proc/stat", "cpu0 100 0 100 1000\ncpu1 100 0 100 1000\ncpu2 100 0 100 1000\n"
                            "cpu3 100 0 100 1000\ncpu4 " +
                                cpu4 + "\ncpu5 " + cpu5 + "\n");
}

} // namespace

TEST(ScriptedIOReport, ReplaysOneBlockPerSampleAndFormsDeltas) {
    IOReport report;
    auto script = std::make_unique<ScriptedIOReport>();
    script->addGroup("CPU Stats", "CPU Core Performance States",
                     "PCPU0: IDLE 10, V0 5\nECPU0: IDLE 1\n--\nPCPU0: IDLE 15, V0 25\nECPU0: IDLE 4\n");
    script->addGroup("Energy Model", "Energy", "GPU Energy = 100 uJ\n--\nGPU Energy = 350 uJ\n");
    report.addSource(std::move(script));

    // Looking up channels doesn't use up a block of the script: the first sample below still gets
    // the first one.
    auto channels = report.copyChannelsInGroup("CPU Stats", std::string_view("CPU Core Performance States"));
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_TRUE(report.copyChannelsInGroup("CPU Stats", std::string_view("other")).empty());
    EXPECT_EQ(report.copyChannelsInGroup("Energy Model").size(), 1u) << "no subgroup: every subgroup";

    auto subscription = report.createSubscription(channels);
    ASSERT_TRUE(subscription);
    auto first = report.createSamples(*subscription);
    auto second = report.createSamples(*subscription);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(report.createSamples(*subscription)) << "past the script, sampling fails";
    auto delta = IOReport::createSamplesDelta(*first, *second);
    // Residencies are subtracted state by state: 15 - 10 and 25 - 5.
    EXPECT_EQ(states(channel(delta, "PCPU0")), "IDLE 5, V0 20");
    EXPECT_EQ(states(channel(delta, "ECPU0")), "IDLE 3");

    // The CPU group has run out by now, yet the energy group still starts at its first block, so
    // the groups advance separately.
    auto energy = report.createSubscription(report.copyChannelsInGroup("Energy Model"));
    ASSERT_TRUE(energy);
    auto e1 = report.createSamples(*energy);
    auto e2 = report.createSamples(*energy);
    ASSERT_TRUE(e1 && e2);
    auto energyDelta = IOReport::createSamplesDelta(*e1, *e2);
    ASSERT_EQ(energyDelta.channels.size(), 1u);
    EXPECT_EQ(energyDelta.channels[0].format, IOReportChannel::Format::simple);
    // 350 - 100; a simple channel carries its number in value and has no states.
    EXPECT_EQ(energyDelta.channels[0].value, 250);
    EXPECT_EQ(energyDelta.channels[0].unit, "uJ");
}

TEST(ScriptedIOReport, CanRefuseTheSubscription) {
    IOReport report;
    auto script = std::make_unique<ScriptedIOReport>();
    script->addGroup("CPU Stats", "CPU Core Performance States", "no subscription\nPCPU0: IDLE 1\n");
    report.addSource(std::move(script));
    // The script's first line makes the subscription fail although the group still has a channel
    // to offer.
    EXPECT_FALSE(report.createSubscription(report.copyChannelsInGroup("CPU Stats")));
}

TEST(IOReportDelta, MatchesChannelsByNameAndDoesNotOverflow) {
    IOReportChannel a{"G", "S", "A", "", IOReportChannel::Format::state, {{"IDLE", 5}}, 0, 0};
    IOReportChannel b{"G", "S", "B", "", IOReportChannel::Format::simple, {}, LLONG_MIN, 0};
    // B comes first here and second in the later sample. Pairing by position would subtract the
    // wrong channels.
    IOReportSample before{{b, a}};
    IOReportChannel a2 = a;
    a2.states[0].residency = 9;
    IOReportChannel b2 = b;
    b2.value = LLONG_MAX;
    IOReportChannel c{"G", "S", "C", "", IOReportChannel::Format::state, {{"IDLE", 1}}, 0, 0};
    auto delta = IOReport::createSamplesDelta(before, IOReportSample{{a2, b2, c}});
    ASSERT_EQ(delta.channels.size(), 2u) << "a channel the earlier sample lacks has no delta";
    EXPECT_EQ(delta.channels[0].states[0].residency, 4);
    // LLONG_MAX - LLONG_MIN doesn't fit in a long long, and signed overflow is undefined, so the
    // difference is held at the largest value.
    EXPECT_EQ(delta.channels[1].value, LLONG_MAX);
}

TEST(LinuxCpuStates, ChannelsPerCpuOfALetterWithATable) {
    FixtureTree tree("cpu/biglittle");
    LinuxCpuStates source(tree.root(), 100);
    auto channels = source.channels(LinuxCpuStates::group, LinuxCpuStates::subgroup);
    std::vector<std::string> names;
    for (const auto& c : channels) {
        names.push_back(c.name);
    }
    // Numbering starts again for each letter, so cpu4 is PCPU0 and cpu5 is PCPU1.
    EXPECT_EQ(names, (std::vector<std::string>{"ECPU0", "ECPU1", "ECPU2", "ECPU3", "PCPU0", "PCPU1"}));
    EXPECT_TRUE(source.channels("GPU Stats", std::nullopt).empty());

    FixtureTree bare("cpu/homogeneous");
    EXPECT_TRUE(LinuxCpuStates(bare.root()).channels(LinuxCpuStates::group, std::nullopt).empty())
        << "without cpufreq the group has no channels";
}

TEST(LinuxCpuStates, BusyTimeFollowsTimeInState) {
    FixtureTree tree("cpu/biglittle");
    auto report = rumo::sys::makeIOReport(tree.root(), rumo::sys::MonotonicClock::shared());
    auto subscription = report->createSubscription(report->copyChannelsInGroup("CPU Stats"));
    ASSERT_TRUE(subscription);
    auto first = report->createSamples(*subscription);
    ASSERT_TRUE(first);
    // The ticks in the files are already well above zero. The first sample takes them as its
    // baseline, so time before it isn't reported.
    EXPECT_EQ(states(channel(*first, "PCPU0")), "IDLE 0, F600000 0, F3228000 0")
        << "counted from the first sample";

    // cpu4: 60 busy ticks and 40 idle; its stats moved 20 at 600 MHz and 40 at 3228 MHz.
    // cpu5: 10 busy ticks while its stats stood still, so they go to the current frequency.
    setTicks(tree, "150 0 110 1040", "105 0 105 1000");
    tree.write("sys/devices/system/cpu/cpu4/cpufreq/stats/time_in_state", "600000 120\n3228000 140\n");
    tree.write("sys/devices/system/cpu/cpu5/cpufreq/scaling_cur_freq", "3000000\n");
    auto second = report->createSamples(*subscription);
    ASSERT_TRUE(second);
    auto delta = IOReport::createSamplesDelta(*first, *second);
    const long long tick = 10'000'000; // ns at 100 ticks per second
    // User went from 100 to 150 and system from 100 to 110, which makes 60 busy ticks. The table
    // moved by 20 + 40 = 60 as well, so each state gets just its own ticks.
    EXPECT_EQ(states(channel(delta, "PCPU0")), "IDLE " + std::to_string(40 * tick) + ", F600000 " +
                                                   std::to_string(20 * tick) + ", F3228000 " +
                                                   std::to_string(40 * tick));
    // 3000000 kHz is not an entry of the table; the ten ticks are counted under F3228000.
    EXPECT_EQ(states(channel(delta, "PCPU1")), "IDLE 0, F600000 0, F3228000 " + std::to_string(10 * tick));
    EXPECT_EQ(states(channel(delta, "ECPU0")), "IDLE 0, F600000 0, F1200000 0, F1800000 0");
}

TEST(LinuxCpuStates, UnevenSharesStillAddUpToTheBusyTime) {
    FixtureTree tree("cpu/biglittle");
    tree.write("sys/devices/system/cpu/cpu0/cpufreq/stats/time_in_state", "600000 0\n1200000 0\n1800000 0\n");
    LinuxCpuStates source(tree.root(), 3); // a tick that does not divide a second evenly
    auto channels = source.channels(LinuxCpuStates::group, std::nullopt);
    // sample fills the channels it is pointed at in place, so the vector must not grow while this
    // pointer is in use.
    std::vector<IOReportChannel*> ecpu0{&channels[0]};
    ASSERT_TRUE(source.sample(ecpu0, 0));
    // User time rises from 100 to 101, a single busy tick, and the table moves equally in all
    // three states. Only cpu0 is listed because only its channel is sampled.
    tree.write("proc/stat", "cpu0 101 0 100 1000\n");
    tree.write("sys/devices/system/cpu/cpu0/cpufreq/stats/time_in_state", "600000 1\n1200000 1\n1800000 1\n");
    ASSERT_TRUE(source.sample(ecpu0, 1));
    long long busy = 0;
    // State 0 is IDLE, so the sum of busy time starts at 1.
    for (std::size_t i = 1; i < channels[0].states.size(); ++i) {
        busy += channels[0].states[i].residency;
    }
    // One tick at 3 per second is 333333333 ns in whole nanoseconds. The shares of the three
    // frequencies must add up to exactly that, with nothing lost to rounding.
    EXPECT_EQ(busy, 333'333'333);
}
