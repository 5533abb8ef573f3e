#ifndef RUMO_DEFS_H
#define RUMO_DEFS_H
/* What every header of the layer shares. RUMO_NOEXCEPT: no function of the layer lets a C++ exception out
 * to its caller (a failure returns -1 or null instead). RUMO_LAYOUT: the fixed-size records keep the same
 * size and offsets in C and C++. */

#include <stddef.h>

#ifdef __cplusplus
#define RUMO_NOEXCEPT noexcept
#define RUMO_LAYOUT(condition, what) static_assert(condition, what)
#else
#define RUMO_NOEXCEPT
#define RUMO_LAYOUT(condition, what) _Static_assert(condition, what)
#endif

#endif
