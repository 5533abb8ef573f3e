/*
 * Checks the wording of the update status and button in English and Chinese, and how the schedule
 * joins the updater to timer, control panel and settings. The texts are computed from version,
 * state and the right to install, with the language taken from a shared static. The schedule test
 * runs a real updater against a local server and steers the panel through flags that its callbacks
 * read by reference.
 */
#include "RumoApp/Update/UpdateSchedule.h"
#include "RumoApp/Update/UpdateTexts.h"
#include "RumoUI/Strings/Strings.h"
#include "UpdaterHarness.h"

#include <gtest/gtest.h>

namespace rumo::app {
namespace {

using ui::Strings;

// The text must parse, since the result is dereferenced without a check.
AppVersion version(const char* text) {
    return *AppVersion::parse(text);
}

TEST(UpdateTexts, StatusAndActionInBothLanguages) {
    // The first two rows differ in canInstall alone: the same 1.3.0 is offered in the status, but
    // the button falls back to checking when it could not be installed.
    struct Case {
        std::optional<AppVersion> current;
        UpdaterState state;
        bool canInstall;
        std::string status, action, chineseStatus, chineseAction;
    };
    std::vector<Case> cases{
        {version("1.2"), UpdaterState::available(version("1.3")), true,
         "Version 1.2.0 \u00B7 1.3.0 available", "Install 1.3.0", "版本 1.2.0 \u00B7 可更新到 1.3.0",
         "安装 1.3.0"},
        {version("1.2"), UpdaterState::available(version("1.3")), false,
         "Version 1.2.0 \u00B7 1.3.0 available", "Check Now", "版本 1.2.0 \u00B7 可更新到 1.3.0", "立即检查"},
        {version("1.2"), UpdaterState::installing(version("1.3")), true,
         "Version 1.2.0 \u00B7 installing 1.3.0\u2026", "Check Now", "版本 1.2.0 \u00B7 正在安装 1.3.0\u2026",
         "立即检查"},
        {version("1.2"), UpdaterState::failed("the release server answered 500"), true,
         "Version 1.2.0 \u00B7 could not check", "Check Now", "版本 1.2.0 \u00B7 检查失败", "立即检查"},
        {version("1.2"), UpdaterState::checking(), true, "Version 1.2.0 \u00B7 checking\u2026", "Check Now",
         "版本 1.2.0 \u00B7 正在检查\u2026", "立即检查"},
        {version("1.2"), UpdaterState::upToDate(), true, "Version 1.2.0 \u00B7 up to date", "Check Now",
         "版本 1.2.0 \u00B7 已是最新", "立即检查"},
        {version("1.2"), UpdaterState::idle(), true, "Version 1.2.0", "Check Now", "版本 1.2.0", "立即检查"},
        {std::nullopt, UpdaterState::idle(), false, "Not an installed app", "Check Now", "不是已安装的应用",
         "立即检查"},
    };
    for (const Case& c : cases) {
        Strings::language = Language::en;
        EXPECT_EQ(UpdateTexts::status(c.current, c.state), c.status);
        EXPECT_EQ(UpdateTexts::action(c.state, c.canInstall), c.action);
        Strings::language = Language::zh;
        EXPECT_EQ(UpdateTexts::status(c.current, c.state), c.chineseStatus);
        EXPECT_EQ(UpdateTexts::action(c.state, c.canInstall), c.chineseAction);
    }
    // The language is shared by the whole process, so it is put back for the tests that follow.
    Strings::language = Language::automatic;
}

TEST(UpdateSchedule, WiresTheUpdaterAndKeepsTheRestartHiddenWhenThePanelIs) {
    test::UpdaterHarness harness;
    Updater updater(harness.environment());
    // Read by the first callback: refreshes are counted while it is true. The flag visible, read
    // by the third, decides about startHidden instead.
    bool shown = false;
    bool visible = true;
    int refreshes = 0;
    UpdateSchedule schedule(updater, *harness.defaults,
                            {[&] { return shown; }, [&] { ++refreshes; }, [&] { return visible; }});
    test::leaveKilledUpdate(harness.applications);
    schedule.startUpdates(UpdateMode::check);
    EXPECT_EQ(harness.leftovers(), std::vector<std::string>()) << "a killed update's folder goes at start";
    EXPECT_EQ(updater.mode, UpdateMode::check);
    ASSERT_TRUE(schedule.updateTimer());
    EXPECT_TRUE(schedule.updateTimer()->isActive());
    // In milliseconds: 3,600 s, one hour.
    EXPECT_EQ(schedule.updateTimer()->interval(), 3'600'000);

    harness.server.answer("/latest", 200, QByteArray::fromStdString(test::UpdaterHarness::feed("1.0")));
    schedule.checkForUpdate(); // checks whatever the last check's time
    ASSERT_TRUE(test::eventually([&] { return updater.state() == UpdaterState::upToDate(); }));
    EXPECT_EQ(refreshes, 0) << "a hidden control panel is not refreshed";
    shown = true;
    schedule.updateButtonPressed(UpdateMode::check);
    // The count was 0 before the press, so the two refreshes are the two state changes of this one
    // check.
    ASSERT_TRUE(test::eventually([&] { return refreshes == 2; })) << "checking, then up to date";

    // Called directly, as no real restart is needed. The visible case comes first because it
    // expects the key to be absent, and the hidden case writes it.
    updater.willRelaunch();
    EXPECT_FALSE(harness.defaults->contains("startHidden"));
    visible = false;
    updater.willRelaunch();
    EXPECT_TRUE(harness.defaults->value("startHidden").toBool());
}

} // namespace
} // namespace rumo::app
