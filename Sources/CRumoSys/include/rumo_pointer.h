#ifndef RUMO_POINTER_H
#define RUMO_POINTER_H
/* The window server's background-cursor switch. */

#include "rumo_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Lets the app set the cursor while another app is active: 0 when taken, -1 on failure.
 * The one function of this layer called on the main thread. */
int rumo_cursor_in_background(int flag) RUMO_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
