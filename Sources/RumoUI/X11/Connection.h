#pragma once
// The X server the application talks to, through the connection Qt opened. Every call here and in the
// rest of the folder does nothing, or answers none, off X11. Main thread only.

#include <QtGui/qwindowdefs.h>

#include <cstdint>

namespace rumo::x11 {

// The X id of a Qt window's native window: X ids are 32 bits, which Qt keeps in a WId.
inline std::uint32_t id(WId window) {
    return static_cast<std::uint32_t>(window);
}

// Whether Qt runs on an X connection.
bool available();

// The root window of the screen Qt uses; 0 off X11.
std::uint32_t rootWindow();

// The screen part of the display name ("host:display.screen"), 0 when it has none.
int defaultScreen();

// Whether a connection of its own to DISPLAY can be made (and is closed again); for before Qt starts.
bool displayAnswers();

} // namespace rumo::x11
