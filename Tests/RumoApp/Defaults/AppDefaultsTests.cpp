// The panel's remembered values in their INI file: what survives a new store over the same file, and which
// stored layout choices and machine shapes are refused.
#include "RumoApp/Defaults/AppDefaults.h"
#include "Support/TemporaryFolder.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <fstream>

using namespace rumo;
using rumo::app::AppDefaults;

namespace {

// Each test works on its own temporary INI file: values go in through an AppDefaults over the
// fixture's settings and are read back through that store or through a second QSettings on the
// same path. Bad values are planted as raw text, and a refused value reads as an empty optional.
class AppDefaultsTest : public ::testing::Test {
protected:
    QString file() const { return QString::fromStdString((folder.path() / "defaults.ini").string()); }
    // Accepts every candidate, so a refusal seen with it comes from the stored value and not from
    // the fit check.
    static bool anything(const LayoutCandidate&) { return true; }

    // Must stay declared before settings: file() reads this folder's path while settings is being
    // initialised, and the reverse order of destruction ends settings first.
    rumo::testing::TemporaryFolder folder;
    QSettings settings{file(), QSettings::IniFormat};
};

const LayoutChoice detailed{{Tier::detailed, 2, 9, std::nullopt, true}, 1.1, 12.5, 0};

TEST_F(AppDefaultsTest, EverythingSurvivesANewStoreOverTheSameFile) {
    {
        AppDefaults defaults(settings);
        defaults.setLayoutChoice(detailed);
        defaults.setMachineShape(ui::MachineShape(std::vector<int>{6, 2, 4}));
        // The negative x has to keep its sign: a frame may start left of the origin.
        defaults.setPanelFrame({-200, 40, 355, 415});
        defaults.setFlag(AppDefaults::startHiddenKey, true);
        defaults.sync();
    }
    QSettings reread(file(), QSettings::IniFormat);
    AppDefaults again(reread);
    EXPECT_EQ(again.layoutChoice(anything), detailed);
    EXPECT_EQ(again.machineShape(), ui::MachineShape(std::vector<int>{6, 2, 4}));
    EXPECT_EQ(again.panelFrame(), (ui::Rect{-200, 40, 355, 415}));
    EXPECT_TRUE(again.flag(AppDefaults::startHiddenKey));
    again.remove(AppDefaults::startHiddenKey);
    EXPECT_FALSE(again.flag(AppDefaults::startHiddenKey));
}

TEST_F(AppDefaultsTest, AStoredLayoutChoiceIsTakenOnlyWhenItFits) {
    AppDefaults defaults(settings);
    // Stores the choice with the given scale and tells whether it is read back. Both ends of the
    // range count as inside: 0.45 and 1.3 are taken, 0.44 and 1.31 are not.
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
    // The scale of 1.1 is in range, so only the caller's check, which turns down a processCount of
    // 9, can refuse this choice.
    EXPECT_FALSE(defaults.layoutChoice([](const LayoutCandidate& c) { return c.processCount != 9; }));

    // In turn: no JSON, no fields, a tier of 9 beside a valid scale, and a scale given as a
    // string, which is not converted to a number.
    for (const char* text : {"not json", "{}", R"({"candidate":{"tier":9,"columns":1,"processCount":0,
                              "memoryList":false},"scale":1,"extraWidth":0,"extraHeight":0})",
                             R"({"candidate":{"tier":1,"columns":1,"processCount":0,"memoryList":false},
                              "scale":"1","extraWidth":0,"extraHeight":0})"}) {
        defaults.setText(AppDefaults::layoutChoiceKey, text);
        EXPECT_FALSE(defaults.layoutChoice(anything)) << text;
    }
    defaults.remove(AppDefaults::layoutChoiceKey);
    EXPECT_FALSE(defaults.layoutChoice(anything));
}

TEST_F(AppDefaultsTest, AnUndecodableMachineShapeOrFrameIsNone) {
    AppDefaults defaults(settings);
    // A bare array without the groups key, a negative group, a string in place of the array, and
    // cut-off JSON.
    for (const char* text : {"[8,4]", R"({"groups":[8,-1]})", R"({"groups":"8"})", "{"}) {
        defaults.setText(AppDefaults::machineShapeKey, text);
        EXPECT_FALSE(defaults.machineShape()) << text;
    }
    // A frame needs exactly four numbers, so three, five or letters are refused, as is a zero in
    // third place.
    for (const char* text : {"1 2 3", "1 2 0 4", "a b c d", "1 2 3 4 5"}) {
        defaults.setText(AppDefaults::panelFrameKey, text);
        EXPECT_FALSE(defaults.panelFrame()) << text;
    }
}

TEST_F(AppDefaultsTest, ValuesWithCommasAndQuotesStayTexts) {
    // INI files split unquoted values at commas; JSON is full of them.
    AppDefaults(settings).setText(AppDefaults::machineShapeKey, R"({"groups":[8,4]})");
    settings.sync();
    QSettings reread(file(), QSettings::IniFormat);
    EXPECT_EQ(AppDefaults(reread).text(AppDefaults::machineShapeKey), R"({"groups":[8,4]})");
}

} // namespace
