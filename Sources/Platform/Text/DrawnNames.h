#pragma once
// Names of processes and apps as they may be drawn: any program picks its own name, so one that holds
// control bytes could break a line, and one that holds bidirectional controls could draw as another name
// ("\u202Egpj.exe" shows as "exe.jpg"). Written against libc only, for rumo-helper too (PlatformLibc).

#include <cstddef>
#include <string>
#include <string_view>

namespace rumo::sys {

// The length of the bidirectional embedding, override or isolate control (U+202A-U+202E, U+2066-U+2069)
// that `text` starts with, or 0.
std::size_t bidiControlLength(std::string_view text);

// Rewrites the first `size` bytes of `name` so that each control byte and each bidirectional control
// becomes one '?'; the new length, never more than `size`.
std::size_t mendName(char* name, std::size_t size);
void mendName(std::string& name);

} // namespace rumo::sys
