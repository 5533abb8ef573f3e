// The remembered state in its INI file: what survives a new UserDefaults over the same file, and which
// stored layout choices and machine shapes are refused.
#include "RumoApp/App/UserDefaults.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace rumo;
using rumo::app::UserDefaults;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    // The fixture does not create the "state" folder itself, so a store has to cope with a parent
    // folder it has not made yet.
    std::filesystem::path file() const { return folder.path() / "state" / "defaults.ini"; }
    // Accepts every candidate, so that a refusal in a test comes from the stored value and not
    // from the fit check.
    static bool anything(const LayoutCandidate&) { return true; }

    rumo::testing::TemporaryFolder folder;
};

// Two columns, 9 processes and the memory list, at scale 1.1 with 12.5 extra width. All of it is
// within the accepted ranges, so a test can spoil one value at a time.
const LayoutChoice detailed{{Tier::detailed, 2, 9, std::nullopt, true}, 1.1, 12.5, 0};

TEST_F(UserDefaultsTest, ItsFileIsUnderTheHomesStateFolder) {
    rumo::testing::TemporaryHome home;
    EXPECT_EQ(UserDefaults::defaultFile(), home.path() / ".local/state/rumo/defaults.ini");
}

TEST_F(UserDefaultsTest, EverythingSurvivesANewStoreOverTheSameFile) {
    {
        UserDefaults defaults(file());
        defaults.setLayoutChoice(detailed);
        defaults.setMachineShape(ui::MachineShape(std::vector<int>{6, 2, 4}));
        defaults.setPanelFrame({-200, 40, 355, 415});
        defaults.setFlag(UserDefaults::startHiddenKey, true);
        // The sync and the end of the scope come before the second store opens, so what that one
        // reads has been through the file.
        defaults.sync();
    }
    UserDefaults again(file());
    EXPECT_EQ(again.layoutChoice(anything), detailed);
    EXPECT_EQ(again.machineShape(), ui::MachineShape(std::vector<int>{6, 2, 4}));
    EXPECT_EQ(again.panelFrame(), (ui::Rect{-200, 40, 355, 415}));
    EXPECT_TRUE(again.flag(UserDefaults::startHiddenKey));
    // A flag with no stored value reads as false.
    again.remove(UserDefaults::startHiddenKey);
    EXPECT_FALSE(again.flag(UserDefaults::startHiddenKey));
}

TEST_F(UserDefaultsTest, AStoredLayoutChoiceIsTakenOnlyWhenItFits) {
    UserDefaults defaults(file());
    // Stores the detailed choice at another scale and tells whether it can be read back. The
    // accepted range is 0.45 to 1.3 with both ends included. After 0.44 the valid 1.3 stored just
    // before must not come back in its place.
    auto stored = [&](double scale) {
        LayoutChoice choice = detailed;
        choice.scale = scale;
        defaults.setLayoutChoice(choice);
        return defaults.layoutChoice(anything).has_value();
    };
    EXPECT_TRUE(stored(0.45));
    EXPECT_TRUE(stored(1.3));
    EXPECT_FALSE(stored(0.44));
    EXPECT_FALSE(stored(1.31));

    defaults.setLayoutChoice(detailed);
    // The stored choice is sound, but the caller's check turns down its 9 processes, so the result
    // is none.
    EXPECT_FALSE(defaults.layoutChoice([](const LayoutCandidate& c) { return c.processCount != 9; }));

    // In turn: no JSON, an object without its keys, a tier that does not exist in an otherwise
    // complete choice, and a scale written as a string instead of a number.
    for (const char* text : {"not json", "{}", R"({"candidate":{"tier":9,"columns":1,"processCount":0,
                              "memoryList":false},"scale":1,"extraWidth":0,"extraHeight":0})",
                             R"({"candidate":{"tier":1,"columns":1,"processCount":0,"memoryList":false},
                              "scale":"1","extraWidth":0,"extraHeight":0})"}) {
        // setText writes the raw text past the typed setter, which could not produce these values.
        defaults.setText(UserDefaults::layoutChoiceKey, text);
        EXPECT_FALSE(defaults.layoutChoice(anything)) << text;
    }
    defaults.remove(UserDefaults::layoutChoiceKey);
    EXPECT_FALSE(defaults.layoutChoice(anything));
}

TEST_F(UserDefaultsTest, AnUndecodableMachineShapeOrFrameIsNone) {
    UserDefaults defaults(file());
    // A bare array, a negative group, a string where the array belongs, and JSON that breaks off.
    for (const char* text : {"[8,4]", R"({"groups":[8,-1]})", R"({"groups":"8"})", "{"}) {
        defaults.setText(UserDefaults::machineShapeKey, text);
        EXPECT_FALSE(defaults.machineShape()) << text;
    }
    // A frame is exactly four numbers, x, y, width and height: three or five are refused, and so
    // is the width of 0 in "1 2 0 4".
    for (const char* text : {"1 2 3", "1 2 0 4", "a b c d", "1 2 3 4 5"}) {
        defaults.setText(UserDefaults::panelFrameKey, text);
        EXPECT_FALSE(defaults.panelFrame()) << text;
    }
}

TEST_F(UserDefaultsTest, ValuesWithCommasAndQuotesStayTexts) {
    // INI files split unquoted values at commas; JSON is full of them.
    {
        UserDefaults defaults(file());
        defaults.setText(UserDefaults::machineShapeKey, R"({"groups":[8,4]})");
        defaults.sync();
    }
    EXPECT_EQ(UserDefaults(file()).text(UserDefaults::machineShapeKey), R"({"groups":[8,4]})");
}

} // namespace
