#pragma once
// What Qt does not say or set about a window on X11, through the connection Qt uses: the desktop a window
// is on and the current desktop (EWMH), staying off the taskbar and pager, showing on every desktop, and
// whether the pointer's first button is down. Every call does nothing, or answers none, off X11.

#include <QtGui/qwindowdefs.h>

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace rumo::app::x11 {

inline constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

bool available();

// Adds `states` (at most two) to the window's _NET_WM_STATE, or takes them out: in the property itself
// before the window is mapped, through the window manager once it is.
void setStates(WId window, std::initializer_list<const char*> states, bool on, bool mapped);
// Before the window is mapped: no taskbar or pager entry.
void skipTaskbar(WId window);
// On every desktop, or back on the current one; for a mapped window the window manager is asked.
void setOnAllDesktops(WId window, bool on, bool mapped);

// _NET_CURRENT_DESKTOP of the root window, _NET_WM_DESKTOP of a window.
std::optional<std::uint32_t> currentDesktop();
std::optional<std::uint32_t> windowDesktop(WId window);
// Whether the window is on the desktop shown now; true when either is not known (no window manager).
bool onCurrentDesktop(WId window);

// Asks the server for visibility notices of the window (covered, partly covered, uncovered).
void followVisibility(WId window);

// The pointer's first button, or any of its five, as the server sees them now (a window manager's move
// grabs the pointer, so the app's own events say nothing then); none when it cannot tell.
std::optional<bool> firstButtonDown();
std::optional<bool> anyButtonDown();

// The atoms the visibility observer looks for in property notices.
std::uint32_t atom(const char* name);

} // namespace rumo::app::x11
