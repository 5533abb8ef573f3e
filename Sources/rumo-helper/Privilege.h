#pragma once
// What the helper does before anything else: it may run set-user-ID root.

namespace rumo::helper {

// Opens the null device on any of descriptors 0, 1 and 2 that is closed, so that nothing the helper opens
// later can take the place of one. False when that fails.
bool ensureStandardDescriptors();

// Becomes the real user and group for good and gives up every capability, except CAP_SYS_PTRACE when
// /proc hides other users' processes and the helper holds it (then reading them needs it). False when
// that cannot be made sure; the helper must then stop.
bool dropPrivilege();

} // namespace rumo::helper
