#pragma once
// The folder's own: the xcb connection Qt uses and what every request here shares. Nothing outside X11
// includes this; callers get plain window ids and atoms by name.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace rumo::x11 {

inline constexpr xcb_window_t noWindow = XCB_WINDOW_NONE;
inline constexpr xcb_atom_t noAtom = XCB_ATOM_NONE;

// Qt's connection, or nullptr off X11 or before the application object exists.
xcb_connection_t* connection();
xcb_window_t root(xcb_connection_t* c);

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// The 32-bit values of a window's property of that type, at most `longest`; none when it is missing or of
// another type or format.
std::vector<std::uint32_t> values32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type, std::uint32_t longest);

} // namespace rumo::x11
