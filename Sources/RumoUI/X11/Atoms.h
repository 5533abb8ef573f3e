#pragma once
// Atoms by name, each asked of the server once per connection and then kept: an intern is a round trip.

#include <cstdint>
#include <string_view>

namespace rumo::x11 {

// The atom, made when the server has none of that name yet; 0 off X11.
std::uint32_t atom(std::string_view name);
// The atom only when some client made it already, else 0 (asked again next time, as it may be made later):
// a selection whose atom nobody made is owned by nobody.
std::uint32_t existingAtom(std::string_view name);

} // namespace rumo::x11
