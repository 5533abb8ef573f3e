/*
 * Decides from a snapshot of the environment which Qt platform to run on and whether an X display
 * is needed, then carries that out. planLaunch only computes, from the values it is given;
 * prepareLaunch alone changes the environment and tries the display.
 */
#include "RumoApp/App/LaunchPlatform.h"

#include "RumoUI/X11/Connection.h"

#include <cstdlib>

namespace rumo::app {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

constexpr const char* needsSession = "Rumo needs a graphical session: ";

} // namespace

LaunchEnvironment LaunchEnvironment::current() {
    return {variable("DISPLAY"), variable("WAYLAND_DISPLAY"), variable("XDG_SESSION_TYPE"),
            variable("QT_QPA_PLATFORM"), std::getenv("QT_XCB_NO_MITSHM") != nullptr};
}

LaunchPlan planLaunch(const LaunchEnvironment& environment) {
    LaunchPlan plan;
    // An empty variable counts as unset. With "offscreen", needsX turns false, so neither the
    // display check nor plain images apply; with nothing set, the plan is xcb and needsX keeps its
    // default of true.
    if (!environment.qpaPlatform.empty()) {
        // The user's choice stands; only on xcb is there a display to look for.
        plan.needsX = environment.qpaPlatform.starts_with("xcb");
    } else {
        plan.platform = "xcb";
    }
    plan.plainImages = plan.needsX && !environment.sharedImagesChosen;
    if (plan.needsX && environment.display.empty()) {
        // Either sign of Wayland is enough, and it changes only the wording of the refusal.
        const bool wayland = !environment.waylandDisplay.empty() || environment.sessionType == "wayland";
        plan.refusal = std::string(needsSession) +
                       (wayland ? "this Wayland session has no X display (XWayland is not running)"
                                : "no X display (DISPLAY is not set)");
    }
    return plan;
}

std::string unreachableDisplay(const std::string& display) {
    return std::string(needsSession) + "the X display " + display + " does not answer";
}

bool displayReachable() {
    return x11::displayAnswers();
}

// Must run before the application object reads these variables, and before other threads start, as
// setenv is not safe beside a concurrent getenv. A refused plan leaves the environment untouched.
std::optional<std::string> prepareLaunch() {
    const LaunchEnvironment environment = LaunchEnvironment::current();
    const LaunchPlan plan = planLaunch(environment);
    if (plan.refusal) {
        return plan.refusal;
    }
    if (plan.platform) {
        ::setenv("QT_QPA_PLATFORM", plan.platform->c_str(), 1);
    }
    if (plan.plainImages) {
        ::setenv("QT_XCB_NO_MITSHM", "1", 0);
    }
    if (plan.needsX && !displayReachable()) {
        return unreachableDisplay(environment.display);
    }
    return std::nullopt;
}

} // namespace rumo::app
