// Which platform the app asks Qt for, and the one line it prints instead of starting without a display.
#include "RumoApp/App/LaunchPlatform.h"

#include <gtest/gtest.h>

using rumo::app::LaunchEnvironment;
using rumo::app::LaunchPlan;
using rumo::app::planLaunch;

namespace {

TEST(LaunchPlatform, RunsOnXcbAlsoInAWaylandSessionWithXWayland) {
    // The four texts are the X display, the Wayland display, the session type and the platform the
    // user chose. With the last one empty and an X display present, the plan names xcb; the
    // Wayland values in the second row change nothing.
    EXPECT_EQ(planLaunch({":0", "", "x11", ""}), (LaunchPlan{"xcb", true, std::nullopt}));
    EXPECT_EQ(planLaunch({":1", "wayland-0", "wayland", ""}), (LaunchPlan{"xcb", true, std::nullopt}));
}

TEST(LaunchPlatform, LeavesAPlatformTheUserChoseAlone) {
    EXPECT_EQ(planLaunch({"", "", "", "offscreen"}), (LaunchPlan{std::nullopt, false, std::nullopt}));
    EXPECT_EQ(planLaunch({":0", "", "", "xcb"}), (LaunchPlan{std::nullopt, true, std::nullopt}));
}

TEST(LaunchPlatform, WithoutAnXDisplayItSaysItNeedsAGraphicalSession) {
    // The last environment asks for xcb by name and is still refused, while offscreen in the test
    // above starts without any display.
    for (const LaunchEnvironment& environment :
         {LaunchEnvironment{"", "", "tty", ""}, LaunchEnvironment{"", "wayland-0", "wayland", ""},
          LaunchEnvironment{"", "", "", "xcb"}}) {
        const auto refusal = planLaunch(environment).refusal;
        ASSERT_TRUE(refusal);
        EXPECT_TRUE(refusal->starts_with("Rumo needs a graphical session: ")) << *refusal;
        EXPECT_EQ(refusal->find('\n'), std::string::npos);
    }
    // The loop has already shown that this environment yields a refusal, so it can be dereferenced
    // here.
    EXPECT_NE(planLaunch({"", "wayland-0", "wayland", ""}).refusal->find("XWayland"), std::string::npos);
}

} // namespace
