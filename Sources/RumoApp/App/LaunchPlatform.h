#pragma once
// Before the application object exists: Rumo places its own windows, which only X11 lets a client do, so it
// runs on Qt's xcb platform, through XWayland in a Wayland session, unless the user picked a platform. With
// no X display to run on it says so in one line instead of letting Qt abort. Qt's xcb backing store is told
// to send plain images instead of shared-memory ones unless the user chose: reusing a shared image waits on
// a round trip to the server before every paint, which costs an animated panel more than the copy.

#include <optional>
#include <string>

namespace rumo::app {

struct LaunchEnvironment {
    std::string display;             // DISPLAY
    std::string waylandDisplay;      // WAYLAND_DISPLAY
    std::string sessionType;         // XDG_SESSION_TYPE
    std::string qpaPlatform;         // QT_QPA_PLATFORM
    bool sharedImagesChosen = false; // QT_XCB_NO_MITSHM is set, to anything

    static LaunchEnvironment current();
};

struct LaunchPlan {
    std::optional<std::string> platform; // what QT_QPA_PLATFORM becomes, when it is to be set
    bool needsX = true;                  // the display must be reachable
    std::optional<std::string> refusal;  // the line to print before exiting with status 1
    bool plainImages = false;            // QT_XCB_NO_MITSHM is to be set
    bool operator==(const LaunchPlan&) const = default;
};

LaunchPlan planLaunch(const LaunchEnvironment& environment);

// The refusal for an X display that does not answer.
std::string unreachableDisplay(const std::string& display);

// Whether an X connection to DISPLAY can be made (and is closed again).
bool displayReachable();

// Runs the plan: sets the platform, checks the display. The refusal line when the app cannot run.
std::optional<std::string> prepareLaunch();

} // namespace rumo::app
