#pragma once
// The pointer's buttons as the server sees them now: a window manager's move grabs the pointer, so the
// application's own events say nothing then.

#include <optional>

namespace rumo::x11 {

// The first button, or any of the five, held down; none when it cannot tell.
std::optional<bool> firstButtonDown();
std::optional<bool> anyButtonDown();

} // namespace rumo::x11
