// Which platform the app asks Qt for, and the one line it prints instead of starting without a display.
#include "RumoApp/App/LaunchPlatform.h"

#include <gtest/gtest.h>

using rumo::app::LaunchEnvironment;
using rumo::app::LaunchPlan;
using rumo::app::planLaunch;

namespace {

TEST(LaunchPlatform, RunsOnXcbAlsoInAWaylandSessionWithXWayland) {
    EXPECT_EQ(planLaunch({":0", "", "x11", "", false}), (LaunchPlan{"xcb", true, std::nullopt, true}));
    EXPECT_EQ(planLaunch({":1", "wayland-0", "wayland", "", false}),
              (LaunchPlan{"xcb", true, std::nullopt, true}));
}

TEST(LaunchPlatform, LeavesAPlatformTheUserChoseAlone) {
    EXPECT_EQ(planLaunch({"", "", "", "offscreen", false}),
              (LaunchPlan{std::nullopt, false, std::nullopt, false}));
    EXPECT_EQ(planLaunch({":0", "", "", "xcb", false}), (LaunchPlan{std::nullopt, true, std::nullopt, true}));
}

// Shared-memory images cost an animated panel a round trip to the server per paint: off unless the user
// set Qt's variable, whatever to.
TEST(LaunchPlatform, SendsPlainImagesUnlessTheUserChose) {
    EXPECT_TRUE(planLaunch({":0", "", "x11", "", false}).plainImages);
    EXPECT_FALSE(planLaunch({":0", "", "x11", "", true}).plainImages);
    EXPECT_FALSE(planLaunch({"", "", "", "offscreen", false}).plainImages);
}

TEST(LaunchPlatform, WithoutAnXDisplayItSaysItNeedsAGraphicalSession) {
    for (const LaunchEnvironment& environment : {LaunchEnvironment{"", "", "tty", "", false},
                                                 LaunchEnvironment{"", "wayland-0", "wayland", "", false},
                                                 LaunchEnvironment{"", "", "", "xcb", false}}) {
        const auto refusal = planLaunch(environment).refusal;
        ASSERT_TRUE(refusal);
        EXPECT_TRUE(refusal->starts_with("Rumo needs a graphical session: ")) << *refusal;
        EXPECT_EQ(refusal->find('\n'), std::string::npos);
    }
    EXPECT_NE(planLaunch({"", "wayland-0", "wayland", "", false}).refusal->find("XWayland"),
              std::string::npos);
}

} // namespace
