#ifndef RUMO_SYS_H
#define RUMO_SYS_H
/* The layer's one context: the file tree it reads, its static caches and counter baselines. */

#include "rumo_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Drops every cache and baseline and reads from the tree at `root` from now on ("/" when null).
 * 0, or -1 when the directory cannot be opened (the previous context then stays). */
int rumo_sys_reset(const char* root) RUMO_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
