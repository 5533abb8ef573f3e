#pragma once
// The window-manager hints Qt does not set or tell (EWMH): _NET_WM_STATE (above, skip taskbar and pager),
// the desktop a window is on and the current one, and the root's active window. Windows by their X id.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace rumo::x11 {

inline constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

// Adds `states` (at most two) to the window's _NET_WM_STATE, or takes them out: in the property itself
// before the window is mapped, through the window manager once it is.
void setStates(std::uint32_t window, std::initializer_list<std::string_view> states, bool on, bool mapped);
// Before the window is mapped: no taskbar or pager entry.
void skipTaskbar(std::uint32_t window);
// On every desktop, or back on the current one; for a mapped window the window manager is asked.
void setOnAllDesktops(std::uint32_t window, bool on, bool mapped);

// _NET_CURRENT_DESKTOP of the root window, _NET_WM_DESKTOP of a window.
std::optional<std::uint32_t> currentDesktop();
std::optional<std::uint32_t> windowDesktop(std::uint32_t window);
// Whether the window is on the desktop shown now; true when either is not known (no window manager).
bool onCurrentDesktop(std::uint32_t window);

// The root's _NET_ACTIVE_WINDOW; 0 when none is, or it cannot tell.
std::uint32_t activeWindow();

} // namespace rumo::x11
