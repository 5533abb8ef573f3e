// The machine's core-group shape and its JSON form in the user defaults.
#include "RumoCore/Model/Snapshot.h"
#include "RumoUI/Scene/MachineShape.h"

#include <gtest/gtest.h>

namespace rumo::ui {
namespace {

// A count of zero or below adds no group, so (0, 4) gives {4} and (-2, 0) gives an empty shape.
TEST(MachineShapeTest, LeavesOutGroupsWithoutCores) {
    EXPECT_EQ(MachineShape(8, 4).groups, (std::vector<int>{8, 4}));
    EXPECT_EQ(MachineShape(0, 4).groups, (std::vector<int>{4}));
    EXPECT_EQ(MachineShape(-2, 0).groups, (std::vector<int>{}));
    // Each slot carries the index of its group among the groups kept, which is the form the bar
    // geometry takes.
    EXPECT_EQ(MachineShape(4, 2).slotGroups(), (std::vector<int>{0, 0, 0, 0, 1, 1}));
}

TEST(MachineShapeTest, IsTheCoreCountOfEachGroupOfASample) {
    EXPECT_EQ(MachineShape(*Snapshot::sample({2, 6, 4}, 0).cpu.value()),
              MachineShape(std::vector<int>{2, 6, 4}));
    // Equality looks at the count of each group, so one differing group, 10 against 8, is enough.
    EXPECT_NE(MachineShape(*Snapshot::sample(10, 4, 0).cpu.value()), MachineShape(8, 4));
}

TEST(MachineShapeTest, RoundTripsThroughItsJSON) {
    const nlohmann::json json = MachineShape(8, 4);
    EXPECT_EQ(json.dump(), R"({"groups":[8,4]})");
    EXPECT_EQ(json.get<MachineShape>(), MachineShape(8, 4));
    EXPECT_EQ(nlohmann::json::parse(R"({"groups":[]})").get<MachineShape>(), MachineShape());
}

TEST(MachineShapeTest, RefusesAnythingButAnArrayOfCoreCounts) {
    // The limits are probed from both sides: -1, 1025, and 2^64 − 1, which does not fit a signed
    // 64-bit integer.
    for (const char* text :
         {R"({})", R"({"groups":4})", R"({"groups":[8,"4"]})", R"({"groups":[8.5]})", R"({"groups":null})",
          R"([8,4])", R"({"groups":[-1]})", R"({"groups":[1025]})", R"({"groups":[18446744073709551615]})"}) {
        EXPECT_ANY_THROW(nlohmann::json::parse(text).get<MachineShape>()) << text;
    }
    // Parsing keeps a zero group that the two-count constructor would drop, and 1024 is the
    // largest count accepted.
    EXPECT_EQ(nlohmann::json::parse(R"({"groups":[1024, 0]})").get<MachineShape>().groups,
              (std::vector<int>{1024, 0}));
}

} // namespace
} // namespace rumo::ui
