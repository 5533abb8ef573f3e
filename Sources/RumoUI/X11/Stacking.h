#pragma once
// Where windows stand among the root's children, and the keyboard focus, for what Qt cannot order or give.

#include <cstdint>

namespace rumo::x11 {

// The ancestor of `window` that is a child of the root: the window manager's frame when it reparented it.
std::uint32_t topLevel(std::uint32_t window);
// The window's parent unless that is the root (a window manager's frame); 0 when it has none.
std::uint32_t frameOf(std::uint32_t window);
// Restacks `window` just below `sibling`'s top level. A sibling that is not one (yet) is no error worth a
// log line: the caller restacks again at the next show.
void orderBelow(std::uint32_t window, std::uint32_t sibling);
// Gives the window the keyboard focus now, not at the time of the last event Qt saw, which the server
// refuses when the focus moved since. False off X11.
bool focus(std::uint32_t window);

} // namespace rumo::x11
