// The window server's background-cursor property has no counterpart on Linux: a window's cursor shows
// whether or not its application is active, so there is nothing to switch.

#include "rumo_pointer.h"

extern "C" int rumo_cursor_in_background(int flag) noexcept {
    (void)flag;
    return 0;
}
