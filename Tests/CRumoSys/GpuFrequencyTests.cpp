/*
 * Checks rumo_gpu_frequency, which combines state residencies, idle flags and a table of MHz
 * values into an active share, a mean clock and a top clock. Each case lists its states by name;
 * the helper derives the flags and makes the call, and the test compares the fields of the result.
 * A figure that cannot be given is -1.
 */
#include "CRumoSys.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct State {
    const char* name;
    int64_t residency;
};

// States named OFF or IDLE are flagged idle. The flag array has 16 slots, so a case may list at
// most 16 states.
rumo_gpu_freq frequency(const std::vector<State>& states, const std::vector<double>& table) {
    std::vector<int64_t> residencies;
    bool idle[16] = {};
    for (std::size_t i = 0; i < states.size(); ++i) {
        residencies.push_back(states[i].residency);
        idle[i] = std::string(states[i].name) == "OFF" || std::string(states[i].name) == "IDLE";
    }
    rumo_gpu_freq out;
    // A pattern other than zero shows up any compared field that the function fails to set, even
    // where 0 is expected.
    std::memset(&out, 0x55, sizeof out);
    rumo_gpu_frequency(residencies.data(), idle, static_cast<int32_t>(states.size()), table.data(),
                       static_cast<int32_t>(table.size()), &out);
    return out;
}

} // namespace

TEST(GpuFrequency, ResidenciesWeighTheTableInStateOrder) {
    struct Case {
        const char* what;
        std::vector<State> states;
        std::vector<double> table;
        double active, mhz, maxMHz;
        int32_t activeStates, beyond;
    };
    const std::vector<double> two = {600, 1200};
    // In the first row 50 of 100 units are active, and the mean is (25 * 600 + 25 * 1200) / 50 =
    // 900. The top depends on which states exist, not on their residency: with P1 alone it is 600,
    // although the table goes on to 1200.
    const Case cases[] = {
        {"a state past the table with no residency is harmless",
         {{"OFF", 50}, {"P1", 25}, {"P2", 25}, {"P3", 0}},
         two,
         0.5,
         900,
         1200,
         3,
         -1},
        {"a used state past the table has no frequency",
         {{"OFF", 50}, {"P1", 25}, {"P2", 25}, {"P3", 10}},
         two,
         60.0 / 110,
         -1,
         -1,
         3,
         3},
        {"powered down all interval: a top, no mean",
         {{"OFF", 100}, {"P1", 0}, {"P2", 0}},
         two,
         0,
         -1,
         1200,
         2,
         -1},
        {"no time at all", {{"OFF", 0}, {"P1", 0}}, two, -1, -1, 600, 1, -1},
        {"negative residencies count as none",
         {{"OFF", -40}, {"P1", 10}, {"P2", -5}},
         two,
         1,
         600,
         1200,
         2,
         -1},
        {"the top is the largest of the states in use", {{"P1", 10}}, {1200, 600}, 1, 1200, 1200, 1, -1},
        {"no table: no frequency and nothing beyond", {{"OFF", 10}, {"P1", 10}}, {}, 0.5, -1, -1, 1, -1},
    };
    for (const auto& c : cases) {
        auto out = frequency(c.states, c.table);
        EXPECT_DOUBLE_EQ(out.active, c.active) << c.what;
        EXPECT_DOUBLE_EQ(out.mhz, c.mhz) << c.what;
        EXPECT_DOUBLE_EQ(out.max_mhz, c.maxMHz) << c.what;
        EXPECT_EQ(out.active_states, c.activeStates) << c.what;
        EXPECT_EQ(out.table_values, static_cast<int32_t>(c.table.size())) << c.what;
        EXPECT_EQ(out.beyond_index, c.beyond) << c.what;
    }
}
