#pragma once
// What the owners of the screen's selections say: whether a compositing manager runs, and the colours an
// X tray asks its icons to be drawn in.

#include <cstdint>
#include <vector>

namespace rumo::x11 {

// Someone owns _NET_WM_CM_S<screen>. Asked again each time: a compositor may come and go.
bool compositorRunning();

// _NET_SYSTEM_TRAY_COLORS on the owner of _NET_SYSTEM_TRAY_S<screen>, as its CARDINALs (foreground,
// error, warning, success; red, green, blue, 16 bits each); empty without a tray or the property.
std::vector<std::uint32_t> trayColors();

} // namespace rumo::x11
